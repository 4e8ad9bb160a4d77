/*
 * Requests the room editor page with "0" as the last argument, which leaves its current tab
 * selected.
 */
#include "settings/rooms/formnavigation.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"

void returnToRoomEditor(int roomId)
{
    const QString editor = pageIdText(PageId::EditRoom);
    emit g_broadcastSocket.signalsPageIdChanged(editor, editor, QString::number(roomId), QStringLiteral("0"));
}
