/*
 * Builds the two login frames in stack buffers and decodes the answers to them. Both builders take
 * the same path: the head goes over a zeroed buffer, the password and ids go in at fixed offsets,
 * and the CRC comes last because it covers everything before it. An answer is checked as a frame
 * first; its command then picks both the offset of the result byte and the table that gives
 * success and text. The only state that outlives a call is the machine id, kept in a setting.
 */
#include "frame/serverlogin.h"

#include "core/appsettings.h"
#include "core/busframe.h"
#include "core/crc16.h"
#include "core/machineinfo.h"
#include "frame/netstyle.h"

#include <QCoreApplication>

#include <cstring>

namespace {

const char kMachineIdKey[] = "machineUniqueId";
constexpr int kCloudResultOffset = 13;
constexpr int kGatewayResultOffset = 9;

QString translated(const char *text)
{
    return QCoreApplication::translate("ServerLogin", text);
}

// Has to run before any field is written, as it clears the whole buffer. Bytes that no builder
// sets, such as byte 7 of the cloud frame, thus go out as 0 and not as stack contents. The size
// counts the whole frame, CRC included: 56 is sent as 00 38.
void writeHead(quint8 *frame, int size, quint16 command)
{
    std::memset(frame, 0, size_t(size));
    frame[0] = 0xCC;
    frame[1] = 0xCC;
    BusFrame::writeU16(frame + 2, quint16(size));
    BusFrame::writeU16(frame + 4, command);
}

// `size` already includes the two CRC bytes: for the 23-byte frame the CRC covers bytes 0 to 20
// and fills 21 and 22. The QByteArray copies the bytes, so it outlives the caller's stack buffer.
QByteArray closed(quint8 *frame, int size)
{
    crc16Append(frame, quint16(size - 2));
    return QByteArray(reinterpret_cast<const char *>(frame), size);
}

bool isAsciiLetterOrDigit(ushort c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The codes differ from the gateway's: success is 0 here and 1 there, and 4 means old firmware
// here but a wrong MAC there. A result must therefore be read with the table of its own command.
void describeCloudResult(ServerLoginReply &reply)
{
    reply.success = reply.result == 0;
    switch (reply.result) {
    case 0: reply.text = translated("Success"); break;
    case 1: reply.text = translated("MAC Error"); break;
    case 2: reply.text = translated("IPPORT Offline"); break;
    case 3: reply.text = translated("Password Error"); break;
    case 4: reply.text = translated("Firmware Version Too Low"); break;
    default: reply.text = translated("Failed To Connect Server"); break;
    }
}

// A result of 0 falls to the default here and counts as a failure, as does any code above 6.
void describeGatewayResult(ServerLoginReply &reply)
{
    reply.success = reply.result == 1;
    switch (reply.result) {
    case 1: reply.text = translated("Success"); break;
    case 2: reply.text = translated("A2 trigger A4"); break;
    case 3: reply.text = translated("Password Error"); break;
    case 4: reply.text = translated("MAC Error"); break;
    case 5: reply.text = translated("MAC And Password Error"); break;
    case 6: reply.text = translated("Full"); break;
    default: reply.text = translated("Failed To Connect IPPORT"); break;
    }
}

} // namespace

void machineIdBytes(const QString &machineId, quint8 out[ServerLoginFrame::kMachineIdSize])
{
    std::memset(out, 0, ServerLoginFrame::kMachineIdSize);
    int copied = 0;
    for (const QChar c : machineId) {
        // Keeps the write inside `out`. A GUID of 36 characters loses its four hyphens and fills
        // exactly 32 bytes, with no terminating 0.
        if (copied == ServerLoginFrame::kMachineIdSize)
            break;
        const ushort unit = c.unicode();
        // Hyphens, braces and the like of a GUID's text form are left out.
        const bool keep = unit < 0x80 ? isAsciiLetterOrDigit(unit) : c.isLetterOrNumber();
        // A letter outside ASCII keeps only the low byte of its UTF-16 unit: U+0416 becomes 0x16.
        if (keep)
            out[copied++] = quint8(unit & 0xFF);
    }
}

QByteArray buildCloudLoginFrame(const QString &password, const QString &gatewayMac, const QString &subnet,
                                const QString &device, const QString &machineId)
{
    quint8 frame[ServerLoginFrame::kCloudSize];
    writeHead(frame, ServerLoginFrame::kCloudSize, ServerLoginFrame::kCloudCommand);
    frame[6] = 0x01;
    passwordBytes(password.toUtf8(), frame + 8);
    gatewayIdBytes(gatewayMac.toUtf8(), frame + 12);
    // Text that is no number gives 0, and a larger number wraps: "300" is sent as 44.
    frame[20] = quint8(subnet.toInt() & 0xFF);
    frame[21] = quint8(device.toInt() & 0xFF);
    machineIdBytes(machineId, frame + 22);
    return closed(frame, ServerLoginFrame::kCloudSize);
}

QByteArray buildDnsLoginFrame(const QString &password, const QString &gatewayMac)
{
    quint8 frame[ServerLoginFrame::kDnsSize];
    writeHead(frame, ServerLoginFrame::kDnsSize, ServerLoginFrame::kDnsCommand);
    passwordBytes(password.toUtf8(), frame + 7);
    gatewayIdBytes(gatewayMac.toUtf8(), frame + 11);
    return closed(frame, ServerLoginFrame::kDnsSize);
}

QString loginMachineId()
{
    QString id;
    registryValue(QLatin1String(kMachineIdKey), id);
    // An id that could not be found is not stored, so the next login looks again; until then the
    // empty text returned leaves the frame's id bytes 0.
    if (id.isEmpty()) {
        id = MachineInfo::machineId();
        if (!id.isEmpty())
            setRegistryValue(QLatin1String(kMachineIdKey), id);
    }
    return id;
}

quint16 loginReplyCommand(int networkType)
{
    switch (networkType) {
    case NetStyleCloudServer: return ServerLoginReply::kCloudCommand;
    case NetStyleDnsServer: return ServerLoginReply::kGatewayCommand;
    default: return 0;
    }
}

bool readServerLoginReply(const quint8 *frame, qint64 length, ServerLoginReply &reply)
{
    if (!isCloudFrame(frame, length))
        return false;
    // A rejected frame leaves `reply` untouched, but from here on it is reset, so a false return
    // can still leave the command filled in.
    reply = ServerLoginReply();
    reply.command = BusFrame::readU16(frame + 4);
    int offset = 0;
    if (reply.command == ServerLoginReply::kCloudCommand)
        offset = kCloudResultOffset;
    else if (reply.command == ServerLoginReply::kGatewayCommand)
        offset = kGatewayResultOffset;
    else
        return false;
    // A result byte beyond the frame would read as 0, which is the cloud server's success.
    if (length < offset + 3)
        return false;
    // The length check asks for 16 bytes from the cloud server and 12 from the gateway: the result
    // byte and the two CRC bytes after it.
    reply.result = frame[offset];
    if (reply.command == ServerLoginReply::kCloudCommand)
        describeCloudResult(reply);
    else
        describeGatewayResult(reply);
    return true;
}
