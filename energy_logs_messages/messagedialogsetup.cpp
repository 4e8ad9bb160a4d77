/*
 * Wraps the alarm and message dialogs in two callbacks and hands them to setMessageDialogs; the
 * edit callback blocks until its dialog is closed.
 */
#include "energy_logs_messages/messagedialogsetup.h"

#include "energy_logs_messages/alarmdlg.h"
#include "energy_logs_messages/messagedlg.h"
#include "frame/messagedialogs.h"

void registerMessageDialogs()
{
    MessageDialogs dialogs;
    dialogs.createAlarmDialog = []() -> AlarmQueueDialog * { return new AlarmDlg; };
    dialogs.editMessage = [](messageRecord &record) {
        MessageDlg dialog;
        dialog.record = record;
        dialog.initDlgCtrl();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Copied back after acceptance alone, so a cancelled edit leaves the caller's record
        // untouched.
        record = dialog.record;
        return true;
    };
    setMessageDialogs(dialogs);
}
