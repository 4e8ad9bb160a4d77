/*
 * Drives the "ip" tool to build and remove the two namespaces, and moves threads between them with
 * setns(). up() clears leftovers, runs its steps in order and polls through waitUntilUp(); a
 * failure at either stage goes through down(), which m_up makes a no-op when nothing was begun.
 * The constructor records the creating thread's namespace, and leave() returns to that one,
 * whichever thread calls it.
 */
#include "tests/support/virtuallan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A name is this prefix, the process id and a side letter, such as voqlan4321a. It names the
// interface too, which Linux limits to 15 characters; a seven-digit id gives 14.
const char kNamespacePrefix[] = "voqlan";
const int kLinkUpWaitMs = 10000;

} // namespace

VirtualLan::VirtualLan()
    : m_prefix(QStringLiteral("%1%2").arg(QLatin1String(kNamespacePrefix)).arg(QCoreApplication::applicationPid()))
{
    // A network namespace belongs to a thread, hence thread-self. The open descriptor is what
    // leave() needs to come back.
    m_originalNamespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
}

VirtualLan::~VirtualLan()
{
    // Leave before deleting: a namespace lives on without its name while a thread is still in it.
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
    // A tool that cannot start or runs past 10 s fails here as well, before its exit status is
    // asked for.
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
        // Signal 0 delivers nothing and only asks whether the process exists, so the namespaces of
        // a test still running are kept.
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
            // down() reports no errors of its own, so the text from the failed step stays.
            down();
            return false;
        }
    }
    if (!waitUntilUp(error)) {
        down();
        return false;
    }
    return true;
}

bool VirtualLan::waitUntilUp(QString *error)
{
    // The thread looks from inside each side and comes back to where it was.
    const int here = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (here < 0) {
        if (error)
            *error = QStringLiteral("the thread's network namespace cannot be opened");
        return false;
    }
    const QDeadlineTimer deadline(kLinkUpWaitMs);
    QString notUp;
    // Both sides are looked at once before the deadline counts, then again after pauses of 10 ms;
    // notUp keeps the last side found down in that round.
    forever {
        notUp.clear();
        for (Side side : {App, Devices}) {
            const QString name = namespaceName(side);
            // Qt lists the interfaces of the calling thread's namespace, so enter() comes first. A
            // missing interface has no flags and counts as not up.
            const bool up = enter(side)
                && QNetworkInterface::interfaceFromName(name).flags().testFlag(QNetworkInterface::IsUp);
            if (!up)
                notUp = name;
        }
        if (notUp.isEmpty() || deadline.hasExpired())
            break;
        QThread::msleep(10);
    }
    // Back to where the caller was, which may be a side it had entered, not the namespace the
    // constructor saw.
    const bool back = ::setns(here, CLONE_NEWNET) == 0;
    ::close(here);
    if (!notUp.isEmpty() && error)
        *error = QStringLiteral("the link %1 is not up after %2 ms").arg(notUp).arg(kLinkUpWaitMs);
    else if (!back && error)
        *error = QStringLiteral("the thread cannot return to its network namespace");
    return notUp.isEmpty() && back;
}

void VirtualLan::down()
{
    if (!m_up)
        return;
    // Cleared first, so a second call does nothing. Both deletions are tried and their failures
    // ignored, since a broken-off up() may have made only one namespace or none.
    m_up = false;
    // Deleting a namespace removes its end of the veth pair, and with it the other end.
    run({QStringLiteral("netns"), QStringLiteral("del"), namespaceName(App)}, nullptr);
    run({QStringLiteral("netns"), QStringLiteral("del"), namespaceName(Devices)}, nullptr);
}

bool VirtualLan::enter(Side side)
{
    // "ip netns add" keeps each namespace as a file under this folder.
    const QByteArray path = QFile::encodeName(QStringLiteral("/run/netns/") + namespaceName(side));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // CLONE_NEWNET makes setns() refuse a descriptor of another kind. Once joined, the thread
    // itself holds the namespace, so the descriptor can be closed.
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
