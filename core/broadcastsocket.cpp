#include "core/broadcastsocket.h"

BroadcastSocket::BroadcastSocket(QObject *parent)
    : QObject(parent)
{
}

void BroadcastSocket::setLocalAddress(quint8 subnet, quint8 device)
{
    m_localSubnet = subnet;
    m_localDevice = device;
}
