#include "storage/zipdirectory.h"

#include "storage/transferlimits.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What zip writers put in a directory record besides the name: a few extra
// fields (zip64 sizes, time stamps, Unix ids, NTFS times, a Unicode copy of
// the name), a few hundred bytes in all, and as a rule no comment.
constexpr int kMaxExtraFields = 8;
constexpr int kMaxExtraBytes = 4096;
constexpr int kMaxCommentBytes = 4096;

// How far back from its end the zip library looks for the end record.
constexpr qint64 kEndSearch = 0xffff;

constexpr int kEndSize = 22;
constexpr int kZip64LocatorSize = 20;
constexpr int kZip64EndSize = 56;
constexpr int kRecordSize = 46;
constexpr int kLocalSize = 30;

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint64 u64(const char *p)
{
    return qFromLittleEndian<quint64>(p);
}

QByteArray readAt(QFile &file, qint64 at, qint64 size)
{
    if (at < 0 || size < 0 || at + size > file.size() || !file.seek(at))
        return QByteArray();
    return file.read(size);
}

// The file position of the last signature in the tail, as the zip library
// finds it; -1 when there is none. The library never takes one at the very
// start of the file (0 is its "none"), so the caller decides about that place.
qint64 lastSignature(const QByteArray &tail, qint64 tailStart, const char *signature)
{
    for (int i = tail.size() - 4; i >= 0; --i) {
        if (tail.at(i) == 'P' && tail.at(i + 1) == 'K' && tail.at(i + 2) == signature[0]
            && tail.at(i + 3) == signature[1])
            return tailStart + i;
    }
    return -1;
}

struct DirectoryPlace
{
    quint64 entries = 0;
    quint64 size = 0;
    quint64 offset = 0;      // as the records count it
    qint64 shift = 0;        // bytes before the archive proper (a self-extractor's stub)
};

// The zip64 end record the library would take, or 0 when it takes the plain one.
qint64 zip64End(QFile &file, const QByteArray &tail, qint64 tailStart)
{
    const qint64 locator = lastSignature(tail, tailStart, "\x06\x07");
    if (locator <= 0)
        return 0;
    const QByteArray head = readAt(file, locator, kZip64LocatorSize);
    if (head.size() != kZip64LocatorSize || u32(head.constData() + 4) != 0 || u32(head.constData() + 16) != 1)
        return 0;
    const quint64 end = u64(head.constData() + 8);
    if (end > quint64(file.size()) || readAt(file, qint64(end), 4) != QByteArrayLiteral("PK\x06\x06"))
        return 0;
    return qint64(end);
}

bool findDirectory(QFile &file, DirectoryPlace &place)
{
    const qint64 fileSize = file.size();
    const qint64 tailStart = fileSize - qMin(fileSize, kEndSearch);
    const QByteArray tail = readAt(file, tailStart, fileSize - tailStart);
    qint64 end = zip64End(file, tail, tailStart);
    quint64 onThisDisk = 0;
    quint32 disk = 0;
    quint32 diskWithDirectory = 0;
    if (end > 0) {
        const QByteArray record = readAt(file, end, kZip64EndSize);
        if (record.size() != kZip64EndSize)
            return false;
        const char *p = record.constData();
        disk = u32(p + 16);
        diskWithDirectory = u32(p + 20);
        onThisDisk = u64(p + 24);
        place.entries = u64(p + 32);
        place.size = u64(p + 40);
        place.offset = u64(p + 48);
    } else {
        end = lastSignature(tail, tailStart, "\x05\x06");
        const QByteArray record = end < 0 ? QByteArray() : readAt(file, end, kEndSize);
        if (record.size() != kEndSize)
            return false;
        const char *p = record.constData();
        disk = u16(p + 4);
        diskWithDirectory = u16(p + 6);
        onThisDisk = u16(p + 8);
        place.entries = u16(p + 10);
        place.size = u32(p + 12);
        place.offset = u32(p + 16);
    }
    if (onThisDisk != place.entries || disk != 0 || diskWithDirectory != 0)
        return false;
    // An end record at the start is an archive without entries, as common tools
    // write it, or nothing the zip library would read.
    if (end == 0 && place.entries != 0)
        return false;
    if (place.size > quint64(end) || place.offset > quint64(end) - place.size)
        return false;
    place.shift = end - qint64(place.offset + place.size);
    return true;
}

// The zip64 extra field gives the true values of those that say 0xffffffff.
bool readZip64Values(const char *data, int size, ZipEntry &entry, quint64 &localHeader)
{
    const bool wideSize = entry.size == 0xffffffffu;
    const bool wideCompressed = entry.compressedSize == 0xffffffffu;
    const bool wideOffset = localHeader == 0xffffffffu;
    int at = 0;
    const auto next = [&](quint64 &value) {
        if (at + 8 > size)
            return false;
        value = u64(data + at);
        at += 8;
        return true;
    };
    return (!wideSize || next(entry.size)) && (!wideCompressed || next(entry.compressedSize))
        && (!wideOffset || next(localHeader));
}

// One directory record at `at`; `used` is its length. Out of proportion or
// malformed: false.
bool readRecord(const QByteArray &directory, int at, ZipEntry &entry, int &used)
{
    if (at + kRecordSize > directory.size() || directory.mid(at, 4) != QByteArrayLiteral("PK\x01\x02")) {
        qWarning() << "archive refused: its directory has a damaged record";
        return false;
    }
    const char *p = directory.constData() + at;
    const int nameSize = u16(p + 28);
    const int extraSize = u16(p + 30);
    const int commentSize = u16(p + 32);
    used = kRecordSize + nameSize + extraSize + commentSize;
    if (at + used > directory.size()) {
        qWarning() << "archive refused: its directory has a damaged record";
        return false;
    }
    entry.madeBy = u16(p + 4);
    entry.flags = u16(p + 8);
    entry.crc = u32(p + 16);
    entry.compressedSize = u32(p + 20);
    entry.size = u32(p + 24);
    entry.externalAttributes = u32(p + 38);
    quint64 localHeader = u32(p + 42);
    if (nameSize > kMaxEntryNameBytes) {
        // Longer than any path of a project: only its folder is left out, so
        // only that folder's name is read, and nothing else of it.
        const char *name = p + kRecordSize;
        const char *slash = static_cast<const char *>(memchr(name, '/', size_t(nameSize)));
        entry.name = slash ? QByteArray(name, int(slash - name) + 1) : QByteArray();
        entry.nameCut = true;
    } else {
        entry.name = directory.mid(at + kRecordSize, nameSize);
    }
    if (extraSize > kMaxExtraBytes || commentSize > kMaxCommentBytes) {
        qWarning() << "archive refused: the directory record of" << entry.name.left(100) << "carries" << extraSize
                   << "bytes of extra fields and a comment of" << commentSize << "bytes";
        return false;
    }
    const char *extra = p + kRecordSize + nameSize;
    int fields = 0;
    for (int field = 0; field < extraSize; ++fields) {
        const int dataSize = field + 4 <= extraSize ? u16(extra + field + 2) : extraSize;
        if (fields == kMaxExtraFields || field + 4 + dataSize > extraSize) {
            qWarning() << "archive refused: the extra field of" << entry.name.left(100) << "is bloated or damaged";
            return false;
        }
        if (u16(extra + field) == 0x0001
            && !readZip64Values(extra + field + 4, dataSize, entry, localHeader)) {
            qWarning() << "archive refused: the zip64 field of" << entry.name.left(100) << "is damaged";
            return false;
        }
        field += 4 + dataSize;
    }
    entry.localOffset = localHeader;
    return true;
}

// Each entry's local record and data lie apart from every other's, and before
// the directory. The records are read one by one: a few bytes each.
bool entriesApart(QFile &file, const DirectoryPlace &place, const QList<ZipEntry> &entries)
{
    struct Span
    {
        quint64 begin;
        quint64 end;
    };
    std::vector<Span> spans;
    spans.reserve(size_t(entries.size()));
    for (const ZipEntry &entry : entries) {
        // Counted as the records count, so the directory begins at place.offset.
        const quint64 begin = entry.localOffset;
        const QByteArray local = begin < place.offset ? readAt(file, qint64(begin) + place.shift, kLocalSize)
                                                      : QByteArray();
        if (local.size() != kLocalSize || !local.startsWith(QByteArrayLiteral("PK\x03\x04"))) {
            qWarning() << "archive refused: the entry" << entry.name.left(100) << "has no local record where its directory says";
            return false;
        }
        const quint64 head = kLocalSize + u16(local.constData() + 26) + u16(local.constData() + 28);
        if (entry.compressedSize > place.offset || begin + head + entry.compressedSize > place.offset) {
            qWarning() << "archive refused: the data of" << entry.name.left(100) << "runs into the directory";
            return false;
        }
        spans.push_back({begin, begin + head + entry.compressedSize});
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end) {
            qWarning() << "archive refused: two of its entries share their stored bytes";
            return false;
        }
    }
    return true;
}

} // namespace

bool readZipDirectory(const QString &archive, QList<ZipEntry> &entries)
{
    entries.clear();
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "archive cannot be read:" << archive;
        return false;
    }
    DirectoryPlace place;
    if (!findDirectory(file, place)) {
        qWarning() << "archive refused: it has no readable end record:" << archive;
        return false;
    }
    if (place.entries > quint64(kMaxArchiveEntries)) {
        qWarning() << "archive refused: more than" << kMaxArchiveEntries << "entries";
        return false;
    }
    // Each record is at least its fixed part and at most that with its bounded name and fields.
    const quint64 largest = place.entries * (kRecordSize + kMaxEntryNameBytes + kMaxExtraBytes + kMaxCommentBytes);
    if (place.size < place.entries * kRecordSize || place.size > largest || place.size > quint64(kMaxArchiveBytes)) {
        qWarning() << "archive refused: its directory of" << place.size << "bytes is out of proportion to its"
                   << place.entries << "entries";
        return false;
    }
    const QByteArray directory = readAt(file, qint64(place.offset) + place.shift, qint64(place.size));
    if (directory.size() != int(place.size)) {
        qWarning() << "archive refused: its directory cannot be read:" << archive;
        return false;
    }
    int at = 0;
    for (quint64 i = 0; i < place.entries; ++i) {
        ZipEntry entry;
        int used = 0;
        if (!readRecord(directory, at, entry, used))
            return false;
        entry.offset = place.offset + quint64(at);
        entries.append(entry);
        at += used;
    }
    if (at != directory.size()) {
        qWarning() << "archive refused: its directory holds more than its" << place.entries << "records";
        return false;
    }
    if (!entriesApart(file, place, entries)) {
        entries.clear();
        return false;
    }
    return true;
}
