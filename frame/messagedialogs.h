#pragma once

// The dialogs that answer panel messages belong to a library above the frame,
// while the frame's message bar and rows open them: the application registers
// them once at start-up, before the main window is built.

#include "core/messagerecord.h"

#include <functional>

class AlarmQueueDialog;

struct MessageDialogs
{
    // A new alarm dialog without parent, owned by the caller.
    std::function<AlarmQueueDialog *()> createAlarmDialog;
    // Runs the modal message dialog on the record; true, with the record as
    // the dialog wrote it, when it was accepted.
    std::function<bool(messageRecord &record)> editMessage;
};

void setMessageDialogs(const MessageDialogs &dialogs);
// Empty functions until registered: no alarm dialog, no editing.
const MessageDialogs &messageDialogs();
