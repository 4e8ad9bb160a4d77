#pragma once

// Hands the alarm and message dialogs to the frame's message bar and rows;
// called once at start-up, before the main window is built.
void registerMessageDialogs();
