#pragma once

#include <QString>

// One row of tbl_message: what a panel's universal switch means.
struct MessageDefinition
{
    int messageId = 0;
    int messageType = 0;        // 0 service message, 1 alarm message
    QString remark;             // the message's name
    QString iconName;           // message_01 .. message_11, or "photo_Message_<id>"
    int universalSwitchNo = 0;  // unique among all definitions, 1 to 255
};
