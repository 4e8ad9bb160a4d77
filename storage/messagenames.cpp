/*
 * Resolves the codes of a logged message into the texts and picture it is shown with, one small
 * query per name. lookUpMessageNames starts with the definition and gives up early without it,
 * then follows the panel, the room with its region and floor, the type and the status. The
 * remaining functions serve the picture path and the lists of type and status names.
 */
#include "storage/messagenames.h"

#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"

#include <QCoreApplication>
#include <QDir>

bool lookUpMessageDefinition(int messageId, QString &remark, QString &iconName)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select message_remark, icon_name from tbl_message where message_id = ?"),
                    {messageId}, row))
        return false;
    // The values stand in the order of the select: remark first, then icon name.
    remark = row.value(0).toString();
    iconName = row.value(1).toString();
    return true;
}

MessageNames lookUpMessageNames(const messageRecord &record)
{
    MessageNames names;
    names.defined = lookUpMessageDefinition(record.message_id, names.messageName, names.iconName);
    // All names but defined are still empty here, so a message whose definition was deleted shows
    // no panel or room either.
    if (!names.defined)
        return names;
    dbValueString(QStringLiteral("select panel_remark from tbl_panel where panel_id = ?"), {record.panel_id},
                  QStringLiteral("panel_remark"), names.panelName);

    QString roomName;
    QString regionName;
    QString floorName;
    dbValueString(QStringLiteral("select room_name from tbl_room where room_id = ?"), {record.room_id},
                  QStringLiteral("room_name"), roomName);
    // The room row holds the ids of its floor and region. Both are needed before the names can be
    // read, because a floor is looked up by floor and region id together.
    const int floorId = dbValueInt(QStringLiteral("select floor_id from tbl_room where room_id = ?"), {record.room_id},
                                   QStringLiteral("floor_id"));
    const int regionId = dbValueInt(QStringLiteral("select region_id from tbl_room where room_id = ?"),
                                    {record.room_id}, QStringLiteral("region_id"));
    dbValueString(QStringLiteral("select region_name from tbl_region where region_id = ?"), {regionId},
                  QStringLiteral("region_name"), regionName);
    dbValueString(QStringLiteral("select floor_name from tbl_floor where floor_id = ? and region_id = ?"),
                  {floorId, regionId}, QStringLiteral("floor_name"), floorName);
    // The three-argument arg() fills all places in one pass, so a name that itself contains "%1"
    // stays as it is. Missing names leave their place empty but keep the dashes: an unknown room
    // gives "--".
    names.roomText = QStringLiteral("%1-%2-%3").arg(regionName, floorName, roomName);

    dbValueString(QStringLiteral("select message_type_name from tbl_message_type where message_type = ?"),
                  {record.message_type}, QStringLiteral("message_type_name"), names.typeName);
    dbValueString(QStringLiteral("select message_status_name from tbl_message_status where message_status = ?"),
                  {record.message_status}, QStringLiteral("message_status_name"), names.statusName);
    return names;
}

QString messagePicturePath(const QString &iconName, bool projectPictures)
{
    QString name = iconName;
    // The test is case-sensitive and looks anywhere in the name: "door" becomes "door.png", and
    // "door.PNG" becomes "door.PNG.png".
    if (!name.contains(QLatin1String(".png")))
        name += QLatin1String(".png");
    if (projectPictures && name.contains(QLatin1String("photo"))) {
        const QString folder = projectFolderPath(currentProjectName());
        // Only the folder is checked, not the picture in it. Without a folder the path falls back
        // to the embedded pictures.
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder + QLatin1Char('/') + name;
    }
    // translate() returns the prefix unchanged unless a loaded translation replaces it.
    return QCoreApplication::translate("MessageNames", ":/myImages/png/message/") + name;
}

QStringList messageTypeNames()
{
    QStringList names;
    dbColumnStrings(QStringLiteral("select message_type_name from tbl_message_type order by message_type"), {},
                    QStringLiteral("message_type_name"), names);
    return names;
}

QStringList messageStatusNames()
{
    QStringList names;
    dbColumnStrings(QStringLiteral("select message_status_name from tbl_message_status order by message_status"), {},
                    QStringLiteral("message_status_name"), names);
    return names;
}

int messageStatusCode(const QString &name)
{
    // Turns a text from messageStatusNames back into its code; the name must match the stored one
    // exactly.
    return dbValueInt(QStringLiteral("select message_status from tbl_message_status where message_status_name = ?"),
                      {name}, QStringLiteral("message_status"));
}
