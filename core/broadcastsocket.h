#pragma once

// The one bus link and application-wide signal bus.

#include <QObject>

class BroadcastSocket : public QObject
{
    Q_OBJECT

public:
    explicit BroadcastSocket(QObject *parent = nullptr);

    // The application's own bus address, carried by every packet it builds.
    void setLocalAddress(quint8 subnet, quint8 device);
    quint8 localSubnet() const { return m_localSubnet; }
    quint8 localDevice() const { return m_localDevice; }

private:
    quint8 m_localSubnet = 0;
    quint8 m_localDevice = 0;
};

extern BroadcastSocket g_broadcastSocket;
