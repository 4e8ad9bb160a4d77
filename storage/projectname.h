#pragma once

// The one rule for names that become a single component of a path: project
// names (folder and database file) and picture names inside a project folder.

#include <QString>

// True when the name can stand as one file or folder name on every platform the
// application runs on: not empty, no path separators, no "." or "..", no leading
// dot (the application's own temporary entries begin with one), no control
// characters, none of < > : " | ? *, no trailing dot or blank, and not a
// reserved device name (CON, NUL, COM1 ...).
bool isValidProjectName(const QString &name);
