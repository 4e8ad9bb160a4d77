#include "tests/support/xvfbdisplay.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

QString XvfbDisplay::start(const VirtualLan *lan, VirtualLan::Side side, const QSize &size)
{
    // A server that ended before naming its display was seen once in a hundred
    // full runs with many servers coming up at once; another try is cheap, and
    // what the server said goes to the test log.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString display = startOnce(lan, side, size);
        if (!display.isEmpty())
            return display;
        stop();
        QFile log(m_logPath);
        if (log.open(QIODevice::ReadOnly))
            qWarning().noquote() << "Xvfb did not come up:" << QString::fromLocal8Bit(log.readAll().right(2000));
    }
    return QString();
}

QString XvfbDisplay::startOnce(const VirtualLan *lan, VirtualLan::Side side, const QSize &size)
{
    // The server picks a free display and writes its number on the descriptor given.
    // It must not reset when its last client leaves: an application started right
    // after another ended connects while the server starts over, and its
    // connection is never answered.
    const QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")};
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // A file, not a pipe: nobody reads the server's warnings while the test runs.
    m_logPath = QDir::temp().filePath(QStringLiteral("xvfb-%1.log").arg(QCoreApplication::applicationPid()));
    m_server.setStandardErrorFile(m_logPath);
    if (lan)
        m_server.start(QStringLiteral("ip"), lan->command(side, QStringLiteral("Xvfb"), arguments));
    else
        m_server.start(QStringLiteral("Xvfb"), arguments);
    // Generous bounds: on a loaded machine the server can take long to come up.
    if (!m_server.waitForStarted(60000))
        return QString();
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(60000))
        number += m_server.readAllStandardOutput();
    number = number.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

void XvfbDisplay::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}
