#pragma once

// A zip archive written byte by byte, for forms no zip tool writes on request:
// stored entries whose directory records carry as many empty 4-byte extra
// fields as asked, and the end records in their zip64 form if asked.

#include <QByteArray>
#include <QDataStream>
#include <QList>

struct RawZipEntry
{
    QByteArray name;
    QByteArray data;
    // The index of an earlier entry whose local record this entry's directory
    // record points at; this entry then has no local record of its own.
    int sharesLocalOf = -1;
    // The index of another entry at the start of whose data this entry's local
    // record and data are written; it then has no local record of its own.
    int hiddenIn = -1;
};

inline quint32 rawZipCrc(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray rawZipLocalRecord(const QByteArray &name, const QByteArray &data)
{
    QByteArray record;
    QDataStream l(&record, QIODevice::WriteOnly);
    l.setByteOrder(QDataStream::LittleEndian);
    l << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21)
      << rawZipCrc(data) << quint32(data.size()) << quint32(data.size()) << quint16(name.size()) << quint16(0);
    return record + name + data;
}

inline QByteArray rawZip(const QList<RawZipEntry> &entries, int extraFields = 0, bool zip64 = false)
{
    // What each entry's directory record announces, and where its local record stands.
    QList<QByteArray> stored;
    QList<quint32> offsets;
    for (const RawZipEntry &entry : entries) {
        stored << entry.data;
        offsets << 0;
    }
    for (int i = 0; i < entries.size(); ++i) {
        for (int j = 0; j < entries.size(); ++j) {
            if (entries.at(j).hiddenIn == i)
                stored[i].prepend(rawZipLocalRecord(entries.at(j).name, entries.at(j).data));
        }
    }
    QByteArray local;
    for (int i = 0; i < entries.size(); ++i) {
        const RawZipEntry &entry = entries.at(i);
        if (entry.sharesLocalOf >= 0 || entry.hiddenIn >= 0)
            continue;
        offsets[i] = quint32(local.size());
        // Hidden records lie at the start of the data, the last prepended first.
        int at = local.size() + 30 + entry.name.size();
        for (int j = entries.size() - 1; j >= 0; --j) {
            if (entries.at(j).hiddenIn != i)
                continue;
            offsets[j] = quint32(at);
            at += rawZipLocalRecord(entries.at(j).name, entries.at(j).data).size();
        }
        local += rawZipLocalRecord(entry.name, stored.at(i));
    }
    QByteArray central;
    QDataStream c(&central, QIODevice::WriteOnly);
    c.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < entries.size(); ++i) {
        const RawZipEntry &entry = entries.at(i);
        if (entry.sharesLocalOf >= 0) {
            offsets[i] = offsets.at(entry.sharesLocalOf);
            stored[i] = stored.at(entry.sharesLocalOf);
        }
        const QByteArray &data = entry.hiddenIn >= 0 ? entry.data : stored.at(i);
        c << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << quint16(0)
          << quint16(0x21) << rawZipCrc(data) << quint32(data.size()) << quint32(data.size())
          << quint16(entry.name.size()) << quint16(4 * extraFields) << quint16(0) << quint16(0) << quint16(0)
          << quint32(0) << offsets.at(i);
        c.writeRawData(entry.name.constData(), entry.name.size());
        for (int k = 0; k < extraFields; ++k)
            c << quint16(0xcafe) << quint16(0);
    }
    QByteArray end;
    QDataStream e(&end, QIODevice::WriteOnly);
    e.setByteOrder(QDataStream::LittleEndian);
    const quint32 at = quint32(local.size() + central.size());
    if (zip64) {
        e << quint32(0x06064b50) << quint64(44) << quint16(45) << quint16(45) << quint32(0) << quint32(0)
          << quint64(entries.size()) << quint64(entries.size()) << quint64(central.size()) << quint64(local.size());
        e << quint32(0x07064b50) << quint32(0) << quint64(at) << quint32(1);
        e << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(0xffff) << quint16(0xffff)
          << quint32(0xffffffffu) << quint32(0xffffffffu) << quint16(0);
    } else {
        e << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(entries.size()) << quint16(entries.size())
          << quint32(central.size()) << quint32(local.size()) << quint16(0);
    }
    return local + central + end;
}
