// What the gateway module sends, as the network page reads it: the four
// answers to its requests and the join announcement that carries its MAC.

#include "core/busreply.h"
#include "core/gatewaycommands.h"
#include "core/opcodes.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array += char(quint8(value));
    return array;
}

QByteArray packet(quint16 opcode, const QByteArray &content)
{
    const quint8 ip[4] = {192, 168, 1, 50};
    return makeFakeBusPacket(ip, 1, 200, 0x0123, opcode, 255, 255, content);
}

BusReply read(const QByteArray &frame)
{
    BusReply reply;
    readBusReply(reinterpret_cast<const quint8 *>(frame.constData()), frame.size(), reply);
    return reply;
}

QString describe(const std::optional<GatewayReply> &r)
{
    if (!r)
        return QStringLiteral("none");
    switch (r->kind) {
    case GatewayReply::ServerSettings:
        if (!r->success)
            return QStringLiteral("server refused");
        return QStringLiteral("server %1:%2 [%3] kind %4")
            .arg(r->serverAddress, QString::number(r->port), r->password, QString::number(r->serverType));
    case GatewayReply::ServerWritten:
        return r->success ? QStringLiteral("server written") : QStringLiteral("server write refused");
    case GatewayReply::DomainName:
        return QStringLiteral("domain [%1]").arg(r->domain);
    case GatewayReply::DomainWritten:
        return r->success ? QStringLiteral("domain written") : QStringLiteral("domain write refused");
    }
    return QString();
}

// 48 text bytes, zero-filled.
QByteArray field(const QByteArray &text)
{
    return text + QByteArray(48 - text.size(), '\0');
}

// An announcement of `contentLength` bytes: mark at 20, MAC 0a 1b ... 71 from 25.
QByteArray announcement(int contentLength, int mark)
{
    QByteArray content(contentLength, '\0');
    if (contentLength > 20)
        content[20] = char(mark);
    const QByteArray mac = bytes({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71});
    for (int k = 0; k < 8 && 25 + k < contentLength; ++k)
        content[25 + k] = mac.at(k);
    return packet(Opcode::DeviceJoinAnnouncement, content);
}

} // namespace

class TestGatewayReplies : public QObject
{
    Q_OBJECT

private slots:
    void replies_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("expected");
        const quint16 r = Opcode::SettingsReply;
        QTest::newRow("server settings") << packet(r, bytes({0x08, 0xF8, 47, 91, 3, 200, 0x17, 0x70, 'a', 'b', 'c',
                                                                  'd', 1}))
                                         << "server 47.91.3.200:6000 [abcd] kind 1";
        // An empty password goes out as four zero bytes and must read back empty, not as four NULs.
        QTest::newRow("server settings, empty password")
            << packet(r, bytes({0x08, 0xF8, 0, 0, 0, 0, 0x17, 0x70, 0, 0, 0, 0, 7})) << "server 0.0.0.0:6000 [] kind 7";
        QTest::newRow("server read refused") << packet(r, bytes({0x08, 0xF5})) << "server refused";
        QTest::newRow("server written") << packet(r, bytes({0x09, 0xF8})) << "server written";
        QTest::newRow("server write refused") << packet(r, bytes({0x09, 0x00})) << "server write refused";
        QTest::newRow("domain after 0xF8") << packet(r, bytes({0xBC, 0x01, 0xF8}) + field("voq.example.net"))
                                           << "domain [voq.example.net]";
        QTest::newRow("domain without 0xF8") << packet(r, bytes({0xBC, 0x01}) + field("voq.example.net"))
                                             << "domain [voq.example.net]";
        QTest::newRow("domain all 0xFF") << packet(r, bytes({0xBC, 0x01, 0xF8}) + QByteArray(48, char(0xFF)))
                                         << "domain []";
        // The text is 48 bytes at most; byte 49 of a longer reply is not part of it.
        QTest::newRow("domain cut at 48 bytes")
            << packet(r, bytes({0xBC, 0x01, 0xF8}) + QByteArray(48, 'x') + "yz") << ("domain [" + QString(48, 'x') + "]");
        QTest::newRow("domain in UTF-8") << packet(r, bytes({0xBC, 0x01, 0xF8}) + field("m\xC3\xBCnchen.example"))
                                         << QString::fromUtf8("domain [m\xC3\xBCnchen.example]");
        QTest::newRow("domain written") << packet(r, bytes({0xBD, 0x01, 0xF8})) << "domain written";
        QTest::newRow("domain write refused") << packet(r, bytes({0xBD, 0x01, 0x00})) << "domain write refused";
        QTest::newRow("0xBC without 0x01") << packet(r, bytes({0xBC, 0x02, 0xF8}) + field("x")) << "none";
        QTest::newRow("0xBD without 0x01") << packet(r, bytes({0xBD, 0x00, 0xF8})) << "none";
        QTest::newRow("other sub-command") << packet(r, bytes({0x38, 0xF8})) << "none";
        QTest::newRow("the request's opcode") << packet(Opcode::SettingsQuery, bytes({0x09, 0xF8})) << "none";
    }

    void replies()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, expected);
        QCOMPARE(describe(decodeGatewayReply(read(frame))), expected);
    }

    void announcements_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("mac");
        QTest::newRow("valid, mark 0xFB") << announcement(33, 0xFB) << "0A-1B-2C-3D-4E-5F-60-71";
        QTest::newRow("valid, mark 0xFC, longer") << announcement(40, 0xFC) << "0A-1B-2C-3D-4E-5F-60-71";
        QTest::newRow("other mark") << announcement(33, 0xFA) << "none";
        // Length byte 31: below the least announcement.
        QTest::newRow("length byte 31") << announcement(20, 0xFB) << "none";
        // Length byte 32 passes the old rule, but the MAC would be read from beyond the packet.
        QTest::newRow("length byte 32, no MAC") << announcement(21, 0xFB) << "none";
        QTest::newRow("ends inside the MAC") << announcement(32, 0xFB) << "none";
        QTest::newRow("another opcode") << packet(0x0010, announcement(33, 0xFB).mid(25, 33)) << "none";
    }

    void announcements()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, mac);
        const std::optional<QString> decoded = decodeJoinAnnouncement(read(frame));
        QCOMPARE(decoded ? *decoded : QStringLiteral("none"), mac);
    }
};

QTEST_GUILESS_MAIN(TestGatewayReplies)
#include "tst_gatewayreplies.moc"
