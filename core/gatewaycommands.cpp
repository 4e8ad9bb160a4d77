/*
 * Builds the gateway module's settings commands and decodes what comes back. The senders only hand
 * bytes to sendBusCommand and return nothing; an answer arrives separately as a BusReply and is
 * told apart by its first content byte, which repeats the sub-command of the request. The project
 * transfer messages share these opcodes under 0x38, for which decodeGatewayReply gives nothing.
 */
#include "core/gatewaycommands.h"

#include "core/buscommand.h"
#include "core/opcodes.h"
#include "core/busframe.h"
#include "core/busreply.h"

#include <QStringList>

#include <cstring>

namespace {

constexpr quint16 kSettingsQuery = Opcode::SettingsQuery;

} // namespace

void readGatewayServer(int subnet, int device)
{
    sendBusCommand(subnet, device, kSettingsQuery, {0x08});
}

void writeGatewayServer(int subnet, int device, const QString &serverAddress, const QString &password,
                        int port, int serverType)
{
    // Address in bytes 1 to 4, port in 5 and 6, password in 7 to 10, type in 11. The zero fill
    // matters: an empty address leaves four zeros, and a password shorter than 4 bytes is padded
    // with the zeros that end it when read back.
    quint8 content[12] = {};
    content[0] = 0x09;
    if (!serverAddress.isEmpty())
        dottedQuadBytes(serverAddress, content + 1);
    BusFrame::writeU16(content + 5, quint16(port));
    const QByteArray secret = password.toUtf8();
    // The limit of 4 keeps a longer password out of the type byte.
    std::memcpy(content + 7, secret.constData(), size_t(qMin(secret.size(), 4)));
    content[11] = quint8(serverType);
    sendBusCommand(subnet, device, kSettingsQuery, content, sizeof content);
}

void readGatewayDomain(int subnet, int device)
{
    sendBusCommand(subnet, device, kSettingsQuery, {0xBC, 0x01});
}

void writeGatewayDomain(int subnet, int device, const QString &domain)
{
    // All 50 bytes go out whatever the name's length, so zeros end a shorter name; one of 48 bytes
    // or more fills the field and has no terminator.
    quint8 content[50] = {};
    content[0] = 0xBD;
    content[1] = 0x01;
    const QByteArray name = domain.toUtf8();
    std::memcpy(content + 2, name.constData(), size_t(qMin(name.size(), 48)));
    sendBusCommand(subnet, device, kSettingsQuery, content, sizeof content);
}

void broadcastProjectTransferRequest(int code, const QString &address, int port)
{
    quint8 content[9] = {};
    content[0] = 0x38;
    BusFrame::writeU16(content + 1, quint16(code));
    dottedQuadBytes(address, content + 3);
    BusFrame::writeU16(content + 7, quint16(port));
    // Sent under the reply opcode although nothing need have asked; queryProjectTransfer uses the
    // query opcode with the same 0x38.
    sendBusCommand(255, 255, Opcode::SettingsReply, content, sizeof content);
}

void queryProjectTransfer()
{
    sendBusCommand(255, 255, kSettingsQuery, {0x38});
}

namespace {

constexpr quint8 kSuccess = 0xF8;
constexpr int kDomainBytes = 48;
constexpr int kMacAt = 25;
constexpr int kMacBytes = 8;
constexpr int kJoinMarkAt = 20;
constexpr int kJoinLeastLengthByte = 32;

QString domainText(const BusReply &reply, int start)
{
    QByteArray bytes;
    // Only a field of 48 bytes all 0xFF counts as unset; a single other byte makes it text.
    bool allFf = true;
    for (int k = 0; k < kDomainBytes; ++k) {
        const quint8 byte = reply.contentByte(start + k);
        allFf = allFf && byte == 0xFF;
        bytes += char(byte);
    }
    if (allFf)
        return QString();
    // The length is bounded because a 48-byte name carries no zero of its own.
    return QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), size_t(bytes.size()))));
}

} // namespace

std::optional<GatewayReply> decodeGatewayReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::SettingsReply)
        return std::nullopt;
    GatewayReply decoded;
    switch (reply.contentByte(0)) {
    case 0x08:
        decoded.kind = GatewayReply::ServerSettings;
        // On a refusal the remaining fields keep their defaults, so callers must look at success
        // before using them.
        decoded.success = reply.contentByte(1) == kSuccess;
        if (decoded.success) {
            decoded.serverAddress = QStringLiteral("%1.%2.%3.%4")
                                        .arg(reply.contentByte(2))
                                        .arg(reply.contentByte(3))
                                        .arg(reply.contentByte(4))
                                        .arg(reply.contentByte(5));
            // The success mark in byte 1 moves every field one place on from writeGatewayServer's
            // layout. The high byte comes first: 0x17, 0x70 is port 6000.
            decoded.port = quint16((reply.contentByte(6) << 8) | reply.contentByte(7));
            // An empty password travels as four zero bytes; it reads back empty.
            QByteArray password;
            for (int k = 8; k < 12 && reply.contentByte(k) != 0; ++k)
                password += char(reply.contentByte(k));
            decoded.password = QString::fromLatin1(password);
            decoded.serverType = reply.contentByte(12);
        }
        return decoded;
    case 0x09:
        decoded.kind = GatewayReply::ServerWritten;
        decoded.success = reply.contentByte(1) == kSuccess;
        return decoded;
    case 0xBC:
        if (reply.contentByte(1) != 0x01)
            return std::nullopt;
        decoded.kind = GatewayReply::DomainName;
        decoded.success = true;
        // The success mark may be absent here, in which case the text starts one byte earlier.
        decoded.domain = domainText(reply, reply.contentByte(2) == kSuccess ? 3 : 2);
        return decoded;
    case 0xBD:
        if (reply.contentByte(1) != 0x01)
            return std::nullopt;
        decoded.kind = GatewayReply::DomainWritten;
        decoded.success = reply.contentByte(2) == kSuccess;
        return decoded;
    default:
        return std::nullopt;
    }
}

std::optional<QString> decodeJoinAnnouncement(const BusReply &reply)
{
    // The limit of 32 counts 11 bytes besides the content, so at least 21 content bytes are
    // needed, just enough to hold the mark at byte 20.
    if (reply.opcode != Opcode::DeviceJoinAnnouncement || reply.contentLength + 11 < kJoinLeastLengthByte)
        return std::nullopt;
    const quint8 mark = reply.contentByte(kJoinMarkAt);
    if (mark != 0xFB && mark != 0xFC)
        return std::nullopt;
    // Bytes past the content would be read as zeros and make up a MAC.
    if (reply.contentLength < kMacAt + kMacBytes)
        return std::nullopt;
    QStringList groups;
    // Padding to two digits keeps the groups even: 10 gives "0A", not "A".
    for (int k = 0; k < kMacBytes; ++k)
        groups << QStringLiteral("%1").arg(reply.contentByte(kMacAt + k), 2, 16, QLatin1Char('0')).toUpper();
    return groups.join(QLatin1Char('-'));
}
