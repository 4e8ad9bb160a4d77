#pragma once

#include "core/messagerecord.h"

// Answers a handled panel message: writes its status, remark and handling time
// into its log row, sends the panel's switch back (on while the message is
// suspended, off in any other state) and tells every view. False, with nothing
// sent or announced, when the row could not be written.
bool acknowledgeMessage(const messageRecord &record);
