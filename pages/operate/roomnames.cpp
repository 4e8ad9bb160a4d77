#include "pages/operate/roomnames.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "storage/roomrows.h"

#include <QCoreApplication>

namespace {

QString captionOf(const QStringList &names)
{
    return QStringLiteral("%1-%2-%3").arg(names.value(0), names.value(1), names.value(2));
}

} // namespace

QString roomCaption(int roomId)
{
    return captionOf(roomPlaceNames(roomId));
}

QHash<int, QString> roomCaptions()
{
    QHash<int, QString> captions;
    const QHash<int, QStringList> names = placeNamesOfRooms();
    for (auto it = names.begin(); it != names.end(); ++it)
        captions.insert(it.key(), captionOf(it.value()));
    return captions;
}

void openRoom(int roomId)
{
    if (!roomExists(roomId))
        return;
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::OperateRoom), roomCaption(roomId),
                                                QString::number(roomId),
                                                QCoreApplication::translate("RoomNames", "1"));
}
