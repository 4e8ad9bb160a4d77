/*
 * Narrows int addresses and content values to single bytes and hands the command to the
 * application's one bus link.
 */
#include "core/buscommand.h"

#include "core/broadcastsocket.h"

void sendBusCommand(int subnet, int device, quint16 opcode, std::initializer_list<int> content)
{
    quint8 bytes[64];
    int n = 0;
    for (int value : content) {
        if (n < int(sizeof bytes))
            bytes[n++] = quint8(value);
    }
    sendBusCommand(subnet, device, opcode, bytes, n);
}

void sendBusCommand(int subnet, int device, quint16 opcode, const quint8 *content, int n)
{
    // The length byte is 11 more than the content: two content bytes give 13.
    g_broadcastSocket.sendCommand(quint8(11 + n), opcode, quint8(subnet), quint8(device), content, n);
}
