#pragma once

// A small LAN for tests: two fresh network namespaces joined by a veth pair,
// the application's side (192.0.2.1/24) and the devices' side (192.0.2.2/24),
// so broadcasts really cross between two hosts without leaving the machine.
// Needs root (ip netns); names carry the process id; removed on destruction.
//
// A test process moves its own thread into a side with enter() (sockets keep
// the namespace they were created in) or starts a program in a side with
// command(), e.g. QProcess::start("ip", lan.command(VirtualLan::App, voq, {})).

#include <QHostAddress>
#include <QString>
#include <QStringList>

class VirtualLan
{
public:
    enum Side { App, Devices };

    VirtualLan();
    ~VirtualLan();
    VirtualLan(const VirtualLan &) = delete;
    VirtualLan &operator=(const VirtualLan &) = delete;

    // Creates both namespaces and the link, and waits until both ends are up as Qt sees
    // them (the kernel reports a veth end up a little after "ip" returns, and Qt does not
    // count the addresses of an interface that is not up); false (with the reason) when it cannot.
    bool up(QString *error = nullptr);
    // Waits, at most 10 s, until both ends of the link are up as Qt sees them.
    bool waitUntilUp(QString *error = nullptr);
    void down();

    QString namespaceName(Side side) const;
    static QHostAddress address(Side side);
    static QHostAddress broadcastAddress();

    // Moves the calling thread into a side / back to the namespace it started in.
    bool enter(Side side);
    bool leave();

    // Arguments for "ip" that run program in a side.
    QStringList command(Side side, const QString &program, const QStringList &arguments) const;

private:
    bool run(const QStringList &arguments, QString *error);
    void removeStaleNamespaces();

    QString m_prefix;
    int m_originalNamespace = -1;
    bool m_up = false;
};
