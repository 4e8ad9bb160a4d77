#pragma once

#include "core/messagerecord.h"
#include "frame/mydialog.h"

// The alarm dialog the message bar owns and feeds, as the bar sees it: a queue
// of alarm records shown without blocking. The dialog itself lives in a
// higher library and is registered with setMessageDialogs.
class AlarmQueueDialog : public MyDialog
{
    Q_OBJECT

public:
    using MyDialog::MyDialog;

    // Empties the queue; nothing is current afterwards.
    virtual void clearMessages() = 0;
    // Appends to the queue; the first record becomes current when none is.
    virtual void appendMessage(messageRecord record) = 0;
};
