/*
 * Holds the one set of dialog functions; registering again replaces it whole.
 */
#include "frame/messagedialogs.h"

namespace {
MessageDialogs s_dialogs;
} // namespace

void setMessageDialogs(const MessageDialogs &dialogs)
{
    s_dialogs = dialogs;
}

const MessageDialogs &messageDialogs()
{
    return s_dialogs;
}
