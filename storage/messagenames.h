#pragma once

// What a logged panel message is shown with: the names of its definition,
// panel, room, type and status, and the picture of its definition.

#include "core/messagerecord.h"

#include <QString>
#include <QStringList>

struct MessageNames
{
    bool defined = false;   // tbl_message still holds the message's definition
    QString messageName;    // the definition's message_remark
    QString iconName;       // the definition's icon_name, as stored
    QString panelName;
    QString roomText;       // "region-floor-room"
    QString typeName;
    QString statusName;
};

// Every name is looked up only when the definition exists; a missing panel,
// room, region, floor, type or status gives an empty text.
MessageNames lookUpMessageNames(const messageRecord &record);

// The definition's message_remark and icon_name; false when tbl_message has no
// such message, and the texts are then left as they were.
bool lookUpMessageDefinition(int messageId, QString &remark, QString &iconName);

// The picture of a definition's icon name (".png" appended when missing): the
// embedded message picture, or, when projectPictures is set, the name holds
// "photo" and the current project's folder exists, the file in that folder.
QString messagePicturePath(const QString &iconName, bool projectPictures);

// The names of tbl_message_status in ascending code order, and the code of a
// name (0 when no row has it).
QStringList messageStatusNames();
// The names of tbl_message_type in ascending code order.
QStringList messageTypeNames();
int messageStatusCode(const QString &name);
