#include "tests/support/xvfbdisplay.h"

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

QString XvfbDisplay::start(const VirtualLan *lan, VirtualLan::Side side)
{
    // The server picks a free display and writes its number on the descriptor given.
    const QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")};
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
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
