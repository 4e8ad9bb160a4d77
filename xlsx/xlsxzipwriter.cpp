/*
 * Builds a zip archive front to back on a device that is only ever appended to. Each entry gets a
 * local header, then its deflated data, and a record kept in memory from which finish() writes the
 * central directory and the end record. Header and data bytes all pass through put(), which keeps
 * the running offset and refuses everything after the first error. The count of bytes still owed
 * ties the calls together: beginEntry() sets it, writeData() lowers it, and neither the next entry
 * nor finish() goes ahead until it is zero.
 */
#include "xlsx/xlsxzipwriter.h"

#include "xlsx/xlsxdeflater.h"
#include "xlsx/xlsxdevice.h"

#include <QBuffer>
#include <QIODevice>

namespace {

constexpr quint64 kMax32 = 0xFFFFFFFFu;
constexpr int kMaxEntries = 0xFFFF;
// Version 2.0 (deflate) needed to extract and made by.
constexpr quint16 kVersion = 20;
constexpr quint16 kDeflated = 8;

// Low byte first, whatever the host's byte order: 0x0403 becomes 03 04.
void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, quint16(value & 0xFFFF));
    put16(bytes, quint16(value >> 16));
}

} // namespace

XlsxZipWriter::XlsxZipWriter(QIODevice *device, const QDateTime &time)
    : m_device(device)
{
    // MS-DOS time has two-second steps and starts in 1980.
    const QDate date = time.date();
    const QTime clock = time.time();
    // The year has seven bits counted from 1980, so 2107 is the last that fits.
    const int year = qBound(1980, date.year(), 2107);
    // 5 March 2024 gives (44 << 9) | (3 << 5) | 5 = 22629.
    m_dosDate = quint16(((year - 1980) << 9) | (date.month() << 5) | date.day());
    m_dosTime = quint16((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
}

// The fields the local header and the central directory share, from the version
// needed to extract to the length of the extra field.
void XlsxZipWriter::putEntryFields(QByteArray &bytes, const Entry &entry) const
{
    put16(bytes, kVersion);
    put16(bytes, entry.flags);
    put16(bytes, kDeflated);
    put16(bytes, m_dosTime);
    put16(bytes, m_dosDate);
    put32(bytes, entry.crc);
    put32(bytes, entry.compressedSize);
    put32(bytes, entry.size);
    put16(bytes, quint16(entry.name.size()));
    put16(bytes, 0); // extra field
}

bool XlsxZipWriter::fail(const QString &why)
{
    // Later failures are often consequences of the first, so they do not replace it.
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool XlsxZipWriter::put(const QByteArray &bytes)
{
    if (!m_error.isEmpty())
        return false;
    if (m_keepGoing && !m_keepGoing())
        return fail(QStringLiteral("the save was cancelled"));
    if (m_offset + quint64(bytes.size()) > kMax32)
        return fail(QStringLiteral("the workbook is larger than 4 GiB"));
    QString why;
    if (!writeToDevice(m_device, bytes.constData(), bytes.size(), why))
        return fail(why);
    // Advanced only after a successful write, as entry offsets and the directory's start are taken
    // from it.
    m_offset += quint64(bytes.size());
    return true;
}

bool XlsxZipWriter::entryComplete()
{
    return m_owed == 0 || fail(QStringLiteral("a zip entry was left short of its data"));
}

bool XlsxZipWriter::addEntry(const QString &name, const QByteArray &content)
{
    // Deflated in memory first, because the header that precedes the data needs the CRC and both
    // sizes.
    QByteArray deflated;
    QBuffer buffer(&deflated);
    buffer.open(QIODevice::WriteOnly);
    XlsxDeflater deflater;
    if (!deflater.start(&buffer) || !deflater.write(content) || !deflater.finish())
        return fail(deflater.errorString());
    return beginEntry(name, deflater.crc(), deflater.size(), deflater.compressedSize()) && writeData(deflated);
}

bool XlsxZipWriter::beginEntry(const QString &name, quint32 crc, quint64 size, quint64 compressedSize)
{
    if (!entryComplete())
        return false;
    // Checked before the casts to 32 bits below, which would otherwise drop the high bits.
    if (size > kMax32 || compressedSize > kMax32)
        return fail(QStringLiteral("a sheet is larger than 4 GiB"));
    if (m_entries.size() >= kMaxEntries)
        return fail(QStringLiteral("the workbook has too many parts"));
    Entry entry;
    // Only ASCII text has as many UTF-8 bytes as UTF-16 units; "é" is one unit but two bytes, so
    // it sets the flag.
    entry.name = name.toUtf8();
    // Bit 11: the name is UTF-8.
    entry.flags = entry.name.size() == name.size() ? 0 : 0x0800;
    entry.crc = crc;
    entry.size = quint32(size);
    entry.compressedSize = quint32(compressedSize);
    entry.offset = quint32(qMin(m_offset, kMax32));

    QByteArray header;
    put32(header, 0x04034B50);
    putEntryFields(header, entry);
    header += entry.name;
    if (!put(header))
        return false;
    // Recorded once the header is out, so the directory lists no entry whose header failed.
    m_entries.append(entry);
    m_owed = compressedSize;
    return true;
}

bool XlsxZipWriter::writeData(const QByteArray &bytes)
{
    // Data may come in pieces: with 100 bytes owed, 60 and then 40 complete the entry, while 60
    // and then 41 fail before the 41 are written.
    if (quint64(bytes.size()) > m_owed)
        return fail(QStringLiteral("a zip entry was given more data than announced"));
    if (!put(bytes))
        return false;
    m_owed -= quint64(bytes.size());
    return true;
}

bool XlsxZipWriter::finish()
{
    if (!entryComplete())
        return false;
    // Taken before the directory is written, since put() moves the offset on.
    const quint64 directoryStart = m_offset;
    QByteArray directory;
    for (const Entry &entry : qAsConst(m_entries)) {
        put32(directory, 0x02014B50);
        put16(directory, kVersion); // made by
        putEntryFields(directory, entry);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, entry.offset);
        directory += entry.name;
    }
    if (!put(directory))
        return false;
    QByteArray end;
    put32(end, 0x06054B50);
    put16(end, 0); // this disk
    put16(end, 0); // the directory's disk
    put16(end, quint16(m_entries.size()));
    put16(end, quint16(m_entries.size()));
    // Both values fit in 32 bits, as put() has already held the whole archive to that limit.
    put32(end, quint32(directory.size()));
    put32(end, quint32(directoryStart));
    put16(end, 0); // comment
    return put(end);
}

QString XlsxZipWriter::errorString() const
{
    return m_error;
}
