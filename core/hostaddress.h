#pragma once

// Ties the bus link to this PC's own IPv4 address (g_hostIp).

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// The broadcast address of the interface entry whose address is g_hostIp;
// 255.255.255.255 when none matches.
QHostAddress broadcastAddressOf();

// Whether an interface of this machine that is not up holds the address: Qt
// does not count such an address among the machine's.
bool isOnInterfaceNotUp(const QHostAddress &address);

// Keeps g_hostIp while the machine still has it, else takes the machine's first
// IPv4 address (loopback and null skipped) and hands it to the host-address store.
void refreshHostIp();
void refreshHostIp(const QList<QHostAddress> &machineAddresses);

// Where a changed host address is persisted (the project database installs one).
using HostIpStore = std::function<void(const QString &hostIp)>;
void setHostIpStore(HostIpStore store);
