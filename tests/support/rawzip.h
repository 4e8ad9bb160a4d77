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

inline QByteArray rawZip(const QList<RawZipEntry> &entries, int extraFields = 0, bool zip64 = false)
{
    QByteArray local;
    QByteArray central;
    QDataStream l(&local, QIODevice::WriteOnly);
    QDataStream c(&central, QIODevice::WriteOnly);
    l.setByteOrder(QDataStream::LittleEndian);
    c.setByteOrder(QDataStream::LittleEndian);
    for (const RawZipEntry &entry : entries) {
        const quint32 crc = rawZipCrc(entry.data);
        const quint32 offset = quint32(local.size());
        l << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << quint16(0) << quint16(0x21) << crc
          << quint32(entry.data.size()) << quint32(entry.data.size()) << quint16(entry.name.size()) << quint16(0);
        l.writeRawData(entry.name.constData(), entry.name.size());
        l.writeRawData(entry.data.constData(), entry.data.size());
        c << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << quint16(0)
          << quint16(0x21) << crc << quint32(entry.data.size()) << quint32(entry.data.size())
          << quint16(entry.name.size()) << quint16(4 * extraFields) << quint16(0) << quint16(0) << quint16(0)
          << quint32(0) << offset;
        c.writeRawData(entry.name.constData(), entry.name.size());
        for (int i = 0; i < extraFields; ++i)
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
