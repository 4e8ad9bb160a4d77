/*
 * Builds a room's caption from its stored place names and asks for its operation page through the
 * broadcast socket.
 */
#include "pages/operate/roomnames.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "material/elidedcaption.h"
#include "storage/roomrows.h"

#include <QCoreApplication>

QString roomCaption(int roomId)
{
    return placeCaption(roomPlaceNames(roomId));
}

void openRoom(int roomId)
{
    // The room may have been deleted since the caller's tile was made, so it is looked up again
    // before anything is sent.
    if (!roomExists(roomId))
        return;
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::OperateRoom), roomCaption(roomId),
                                                QString::number(roomId),
                                                QCoreApplication::translate("RoomNames", "1"));
}
