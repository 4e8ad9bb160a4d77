#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QIODevice;

// A zip archive written straight to a device, one entry after the other. Each
// entry's CRC and sizes are known before its data, so nothing is written twice and
// the device is never sought. Every write is checked; the first failure stays the
// writer's error. Without zip64: an archive past 4 GiB or 65535 entries fails.
class XlsxZipWriter
{
public:
    explicit XlsxZipWriter(QIODevice *device, const QDateTime &time = QDateTime::currentDateTime());

    // Asked before each write to the device; once it says no, the archive fails
    // as given up and nothing more is written.
    void setKeepGoing(const std::function<bool()> &keepGoing) { m_keepGoing = keepGoing; }

    // A whole entry, deflated here.
    bool addEntry(const QString &name, const QByteArray &content);
    // Starts an entry of raw deflated data, whose `compressedSize` bytes then come
    // through writeData.
    bool beginEntry(const QString &name, quint32 crc, quint64 size, quint64 compressedSize);
    bool writeData(const QByteArray &bytes);
    // Writes the central directory; the archive is then whole.
    bool finish();

    QString errorString() const;

private:
    struct Entry {
        QByteArray name;
        quint16 flags = 0;
        quint32 crc = 0;
        quint32 size = 0;
        quint32 compressedSize = 0;
        quint32 offset = 0;
    };

    void putEntryFields(QByteArray &bytes, const Entry &entry) const;
    bool fail(const QString &why);
    bool put(const QByteArray &bytes);
    bool entryComplete();

    QIODevice *m_device;
    std::function<bool()> m_keepGoing;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    QVector<Entry> m_entries;
    quint64 m_offset = 0;
    // Data still owed to the entry begun last.
    quint64 m_owed = 0;
    QString m_error;
};
