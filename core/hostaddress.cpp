/*
 * Keeps g_hostIp in step with the addresses the machine has, and answers questions about its
 * interfaces. refreshHostIp gathers the usable IPv4 addresses, leaves g_hostIp alone while it is
 * among them, and otherwise takes the first and hands it to the installed store. Addresses are
 * matched as text, so g_hostIp has to be in the form QHostAddress::toString gives. setHostIpStore
 * must come before any refresh whose change is to be persisted.
 */
#include "core/hostaddress.h"

#include "core/globals.h"

#include <QNetworkAddressEntry>
#include <QNetworkInterface>

namespace {

HostIpStore &hostIpStore()
{
    static HostIpStore store;
    return store;
}

bool isUsableIPv4(const QHostAddress &address)
{
    return !address.isNull() && address.protocol() == QAbstractSocket::IPv4Protocol
        && address != QHostAddress(QHostAddress::LocalHost);
}

} // namespace

QHostAddress broadcastAddressOf()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol
                && ip != QHostAddress(QHostAddress::LocalHost) && ip.toString() == g_hostIp)
                return entry.broadcast();
        }
    }
    return QHostAddress(QHostAddress::Broadcast);
}

bool isOnInterfaceNotUp(const QHostAddress &address)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        // Interfaces that are up are passed over, so an address held only by one of those gives
        // false.
        if (interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip() == address)
                return true;
        }
    }
    return false;
}

void refreshHostIp()
{
    refreshHostIp(QNetworkInterface::allAddresses());
}

void refreshHostIp(const QList<QHostAddress> &machineAddresses)
{
    QList<QHostAddress> candidates;
    for (const QHostAddress &address : machineAddresses) {
        if (isUsableIPv4(address))
            candidates.append(address);
    }
    // With no usable address, as when the network is down, g_hostIp stays as it was and nothing is
    // stored.
    if (candidates.isEmpty())
        return;
    // The whole list is searched before the first entry is taken, so a change in the order of the
    // addresses does not change g_hostIp.
    for (const QHostAddress &address : qAsConst(candidates)) {
        if (address.toString() == g_hostIp)
            return;
    }
    g_hostIp = candidates.first().toString();
    // Calling an empty std::function would throw, so the store is optional.
    if (hostIpStore())
        hostIpStore()(g_hostIp);
}

void setHostIpStore(HostIpStore store)
{
    hostIpStore() = std::move(store);
}
