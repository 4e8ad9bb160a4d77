#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;

// A raw deflate stream, the data of one zip entry, written to a device as its
// input comes, with the CRC-32 and the sizes the zip entry records. Every write to
// the device is checked; after a failure the stream stays failed.
class XlsxDeflater
{
public:
    XlsxDeflater();
    ~XlsxDeflater();
    XlsxDeflater(const XlsxDeflater &) = delete;
    XlsxDeflater &operator=(const XlsxDeflater &) = delete;

    // Starts a new stream, written to the open `device` from its current position.
    bool start(QIODevice *device);
    bool isStarted() const;
    bool write(const QByteArray &bytes);
    // Puts everything given so far on the device, ending on a byte boundary in a
    // block that is not the last: the stream goes on, or another stream appended
    // to these bytes may end it.
    bool flush();
    // Ends the stream; it takes nothing more.
    bool finish();

    // Of the input compressed so far: after flush() or finish(), of all of it.
    quint32 crc() const;
    quint64 size() const;
    // Bytes on the device so far.
    quint64 compressedSize() const;
    QString errorString() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
