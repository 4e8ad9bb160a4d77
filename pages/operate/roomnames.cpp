#include "pages/operate/roomnames.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "storage/roomrows.h"

#include <QCoreApplication>

QString roomCaption(int roomId)
{
    const QStringList names = roomPlaceNames(roomId);
    return QStringLiteral("%1-%2-%3").arg(names.value(0), names.value(1), names.value(2));
}

void openRoom(int roomId)
{
    if (!roomExists(roomId))
        return;
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::OperateRoom), roomCaption(roomId),
                                                QString::number(roomId),
                                                QCoreApplication::translate("RoomNames", "1"));
}
