#pragma once

// Start-up steps of the process, run by the main entry before the database
// and the main window.

// True when another running instance holds the single-instance marker.
bool isAlreadyRunning();

// Application directory, executable path, skin folder with the logo, and the
// settings of group "address" (defaults written back), which also give the
// bus link its own address.
void initApplication();
