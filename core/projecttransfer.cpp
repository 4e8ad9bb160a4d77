/*
 * Checks and unpacks a receiver's request, makes and formats the code, and decides whether a
 * request is served. The functions keep no state between calls: the list of receivers already
 * served belongs to the caller, who must pass the same list each time for the waiting rule to
 * work.
 */
#include "core/projecttransfer.h"

#include "core/busreply.h"
#include "core/opcodes.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace {

constexpr quint8 kTransferRequest = 0x38;
constexpr int kRequestBytes = 9;
constexpr qint32 kServeAgainAfter = 9;

} // namespace

bool readProjectTransferRequest(const BusReply &packet, ProjectTransferRequest &request)
{
    // The output is filled only after both checks, so a refused packet leaves the caller's request
    // unchanged.
    if (packet.opcode != Opcode::SettingsReply || packet.contentByte(0) != kTransferRequest)
        return false;
    // A cut request would name a receiver that never asked (address or port 0).
    if (packet.contentLength < kRequestBytes || 25 + qint64(kRequestBytes) > packet.size)
        return false;
    // High byte first, like the port below: 0x04 0xD2 gives 1234.
    request.code = quint16(packet.contentByte(1) << 8 | packet.contentByte(2));
    request.address = QStringLiteral("%1.%2.%3.%4")
                          .arg(packet.contentByte(3))
                          .arg(packet.contentByte(4))
                          .arg(packet.contentByte(5))
                          .arg(packet.contentByte(6));
    request.port = quint16(packet.contentByte(7) << 8 | packet.contentByte(8));
    return true;
}

QString makeTransferCode()
{
    // Whoever sees one code must not be able to tell the next from the clock.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
}

QByteArray transferToken(int code)
{
    return QByteArray::number(code);
}

bool acceptTransferRequest(QList<TransferRequestRecord> &recent, const TransferRequestRecord &record)
{
    for (TransferRequestRecord &entry : recent) {
        if (entry.address != record.address || entry.port != record.port)
            continue;
        // Widened to 64 bits so the subtraction cannot overflow. A difference of 9 is still
        // refused and 10 is accepted; a negative one is refused as well.
        if (qint64(record.time) - entry.time <= kServeAgainAfter)
            return false;
        // Only an accepted request renews the stored time, so a receiver that keeps asking does
        // not prolong its own wait.
        entry = record;
        return true;
    }
    recent.append(record);
    return true;
}
