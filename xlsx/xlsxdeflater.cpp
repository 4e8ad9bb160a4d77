/*
 * Compresses bytes into a raw deflate stream on a device with zlib, one piece at a time. write()
 * gathers input until a full chunk is there; run() then deflates it, hands on the output and
 * updates the checksum and both sizes. flush() and finish() are the same step with another zlib
 * mode. The first error is kept, and writing, flushing and finishing then fail until start()
 * begins afresh.
 */
#include "xlsx/xlsxdeflater.h"

#include "xlsx/xlsxdevice.h"

#include <QIODevice>

#include <zlib.h>

namespace {

// Input is gathered and output handed to the device in pieces of this size.
constexpr int kChunk = 64 * 1024;

} // namespace

struct XlsxDeflater::Data {
    z_stream stream{};
    bool started = false;
    bool finished = false;
    // Input since the last flush; a flush with none would only add an empty block.
    bool unflushed = false;
    // Borrowed, not owned: it must outlive the last write, flush or finish.
    QIODevice *device = nullptr;
    QByteArray input;
    QByteArray output;
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressedSize = 0;
    QString error;

    // Frees zlib's state once at most; a normal finish sets the same flag, so the destructor does
    // not free it again.
    void end()
    {
        if (started && !finished)
            deflateEnd(&stream);
        finished = true;
    }

    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        end();
        return false;
    }

    // Deflates the gathered input with the given zlib flush mode.
    bool run(int mode)
    {
        if (!error.isEmpty())
            return false;
        if (!started || finished)
            return fail(QStringLiteral("the compressed stream is not open"));
        // Checksum and size count the uncompressed bytes; clearing the input below keeps a piece
        // from being counted twice.
        crc = ::crc32(crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(input.size()));
        size += quint64(input.size());
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(input.size());
        int result = Z_OK;
        // A full output buffer may mean zlib holds more, so it is called again until it leaves
        // room. That extra call may find nothing to do, which zlib reports as a harmless buffer
        // error; only a stream error is fatal here.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            result = deflate(&stream, mode);
            if (result == Z_STREAM_ERROR)
                return fail(QStringLiteral("compression failed"));
            const qint64 produced = output.size() - qint64(stream.avail_out);
            QString why;
            if (produced > 0 && !writeToDevice(device, output.constData(), produced, why))
                return fail(why);
            compressedSize += quint64(produced);
        } while (stream.avail_out == 0);
        input.clear();
        if (mode == Z_FINISH) {
            if (result != Z_STREAM_END)
                return fail(QStringLiteral("compression failed"));
            deflateEnd(&stream);
            finished = true;
        }
        return true;
    }
};

XlsxDeflater::XlsxDeflater()
    : d(new Data)
{
}

XlsxDeflater::~XlsxDeflater()
{
    d->end();
}

bool XlsxDeflater::start(QIODevice *device)
{
    // Data has no destructor that frees zlib's state, so a stream still running must be ended
    // before it is replaced.
    d->end();
    d.reset(new Data);
    d->device = device;
    // Raw deflate (negative window bits): a zip entry has no zlib header.
    if (deflateInit2(&d->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        d->finished = true;
        d->error = QStringLiteral("compression cannot start");
        return false;
    }
    d->started = true;
    d->input.reserve(kChunk);
    d->output.resize(kChunk);
    return true;
}

bool XlsxDeflater::isStarted() const
{
    return d->started;
}

bool XlsxDeflater::write(const QByteArray &bytes)
{
    if (!d->error.isEmpty())
        return false;
    d->input += bytes;
    d->unflushed = true;
    // True may only mean that the bytes were gathered: a full disk can show up as late as
    // finish().
    return d->input.size() < kChunk || d->run(Z_NO_FLUSH);
}

bool XlsxDeflater::flush()
{
    if (!d->unflushed)
        return d->error.isEmpty();
    d->unflushed = false;
    return d->run(Z_SYNC_FLUSH);
}

bool XlsxDeflater::finish()
{
    return d->run(Z_FINISH);
}

quint32 XlsxDeflater::crc() const
{
    return d->crc;
}

quint64 XlsxDeflater::size() const
{
    return d->size;
}

quint64 XlsxDeflater::compressedSize() const
{
    return d->compressedSize;
}

QString XlsxDeflater::errorString() const
{
    return d->error;
}
