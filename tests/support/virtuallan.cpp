#include "tests/support/virtuallan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char kNamespacePrefix[] = "voqlan";

} // namespace

VirtualLan::VirtualLan()
    : m_prefix(QStringLiteral("%1%2").arg(QLatin1String(kNamespacePrefix)).arg(QCoreApplication::applicationPid()))
{
    m_originalNamespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
}

VirtualLan::~VirtualLan()
{
    leave();
    down();
    if (m_originalNamespace >= 0)
        ::close(m_originalNamespace);
}

QString VirtualLan::namespaceName(Side side) const
{
    return m_prefix + (side == App ? QStringLiteral("a") : QStringLiteral("d"));
}

QHostAddress VirtualLan::address(Side side)
{
    return QHostAddress(side == App ? QStringLiteral("192.0.2.1") : QStringLiteral("192.0.2.2"));
}

QHostAddress VirtualLan::broadcastAddress()
{
    return QHostAddress(QStringLiteral("192.0.2.255"));
}

bool VirtualLan::run(const QStringList &arguments, QString *error)
{
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(QStringLiteral("ip"), arguments);
    const bool ok = ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
    if (!ok && error)
        *error = QStringLiteral("ip %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                 QString::fromLocal8Bit(ip.readAll()).trimmed());
    return ok;
}

// Namespaces left by a test process that was killed.
void VirtualLan::removeStaleNamespaces()
{
    const QRegularExpression pattern(QStringLiteral("^%1(\\d+)[ad]$").arg(QLatin1String(kNamespacePrefix)));
    const QStringList names = QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid != QCoreApplication::applicationPid() && ::kill(pid_t(pid), 0) != 0)
            run({QStringLiteral("netns"), QStringLiteral("del"), name}, nullptr);
    }
}

bool VirtualLan::up(QString *error)
{
    if (m_up)
        return true;
    removeStaleNamespaces();
    const QString app = namespaceName(App);
    const QString devices = namespaceName(Devices);
    m_up = true;  // from here on, down() removes whatever was made
    const QList<QStringList> steps = {
        {"netns", "add", app},
        {"netns", "add", devices},
        {"link", "add", app, "netns", app, "type", "veth", "peer", "name", devices, "netns", devices},
        {"-n", app, "addr", "add", address(App).toString() + "/24", "broadcast", "+", "dev", app},
        {"-n", devices, "addr", "add", address(Devices).toString() + "/24", "broadcast", "+", "dev", devices},
        {"-n", app, "link", "set", "lo", "up"},
        {"-n", devices, "link", "set", "lo", "up"},
        {"-n", app, "link", "set", app, "up"},
        {"-n", devices, "link", "set", devices, "up"},
    };
    for (const QStringList &step : steps) {
        if (!run(step, error)) {
            down();
            return false;
        }
    }
    return true;
}

void VirtualLan::down()
{
    if (!m_up)
        return;
    m_up = false;
    // Deleting a namespace removes its end of the veth pair, and with it the other end.
    run({QStringLiteral("netns"), QStringLiteral("del"), namespaceName(App)}, nullptr);
    run({QStringLiteral("netns"), QStringLiteral("del"), namespaceName(Devices)}, nullptr);
}

bool VirtualLan::enter(Side side)
{
    const QByteArray path = QFile::encodeName(QStringLiteral("/run/netns/") + namespaceName(side));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return ok;
}

bool VirtualLan::leave()
{
    return m_originalNamespace >= 0 && ::setns(m_originalNamespace, CLONE_NEWNET) == 0;
}

QStringList VirtualLan::command(Side side, const QString &program, const QStringList &arguments) const
{
    return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), namespaceName(side), program} + arguments;
}
