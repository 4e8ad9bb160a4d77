/*
 * Turns one 16-byte log entry into a coloured text line. The read step only splits bytes into
 * fields and judges nothing; the conversion step then picks the fields that fit the kind and
 * rejects what it cannot word. The two helpers signal an unknown status or mode by an empty string
 * or a null pointer, which the conversion turns into no record.
 */
#include "core/securitylogentry.h"

#include "core/fixedtext.h"

#include <QByteArray>
#include <QDateTime>

namespace {

constexpr quint32 kZoneColor = 0xFFFFFFFF;
constexpr quint32 kDetectedColor = 0xFFE35151;
constexpr quint32 kModeColor = 0xFFFFC043;

QString statusWord(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("Normal");
    case 1:
        return QStringLiteral("Detected");
    case 2:
        return QStringLiteral("Tampered");
    default:
        return QString();
    }
}

const char *modeFormat(int mode)
{
    switch (mode) {
    case 1:
        return "%d-%d Ask for Vacation Mode";
    case 2:
        return "%d-%d Ask for Away Mode";
    case 3:
        return "%d-%d Ask for Night Mode";
    case 6:
        return "%d-%d Ask for DisArm Mode";
    default:
        return nullptr;
    }
}

} // namespace

SecurityLogEntry SecurityLogEntry::read(const quint8 *bytes)
{
    SecurityLogEntry entry;
    entry.kind = bytes[0] >> 4;
    entry.status = bytes[0] & 0x0F;
    entry.subnet = bytes[1];
    entry.device = bytes[2];
    entry.mode = bytes[3];
    // Bytes 2 to 11 overlap the device and mode bytes, so both readings are filled and the kind
    // decides which one counts. The name may use all ten bytes without a zero, hence the bounded
    // length.
    const QByteArray name(reinterpret_cast<const char *>(bytes + 2), 10);
    if (name != QByteArray(10, char(0xFF)))
        entry.zoneName = QString::fromUtf8(name.constData(), int(qstrnlen(name.constData(), 10)));
    // Big-endian: 00 01 51 80 gives 86400, one day after the epoch.
    entry.time = qint32(quint32(bytes[12]) << 24 | quint32(bytes[13]) << 16 | quint32(bytes[14]) << 8 | bytes[15]);
    return entry;
}

QString SecurityLogEntry::timeText(qint32 time)
{
    return QDateTime::fromSecsSinceEpoch(time, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<SecurityLogRecord> SecurityLogEntry::toRecord() const
{
    if (time == 0)
        return std::nullopt;
    SecurityLogRecord record;
    record.time = time;
    const QString when = timeText(time);
    QString line;
    if (kind == ZoneEvent) {
        const QString word = statusWord(status);
        if (word.isEmpty())
            return std::nullopt;
        record.color = status == 1 ? kDetectedColor : kZoneColor;
        // All three texts go in with one call, so a percent sign in a zone name is not taken as a
        // placeholder.
        line = QStringLiteral("%1 %2 %3\r\n").arg(when, zoneName, word);
    } else if (kind == ModeRequest) {
        const char *format = modeFormat(mode);
        if (!format)
            return std::nullopt;
        record.color = kModeColor;
        line = QStringLiteral("%1 %2\r\n").arg(when, QString::asprintf(format, subnet, device));
    } else {
        return std::nullopt;
    }
    copyToField(record.time_text, when);
    copyToField(record.line, line);
    return record;
}
