// Feeds random, truncated and near-valid buffers to the accept tests and the
// stream framer. Built with AddressSanitizer and UBSan: every buffer is a heap
// block of exactly the bytes "received", so one read past them fails the run.
// Streams of such frames give the same frames in one write as split anyhow.

#include "core/busframe.h"
#include "core/busstreamframer.h"
#include "core/crc16.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// A well-formed frame of one of the three formats, before damage.
std::vector<quint8> validFrame(std::mt19937 &random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const int kind = int(random() % 3);
    const int content = int(random() % 64);
    std::vector<quint8> frame;
    if (kind == 2) {
        frame.resize(size_t(9 + content));
        for (quint8 &b : frame)
            b = quint8(byte(random));
        frame[0] = frame[1] = 0xCC;
        BusFrame::writeU16(frame.data() + 2, quint16(frame.size()));
        crc16Append(frame.data(), quint16(frame.size() - 2));
        return frame;
    }
    frame.resize(size_t((kind == 0 ? 27 : 36) + content));
    for (quint8 &b : frame)
        b = quint8(byte(random));
    std::memcpy(frame.data() + 4, BusFrame::kProtocolTag, 10);
    if (kind == 0) {
        frame[14] = frame[15] = 0xAA;
        frame[16] = quint8(frame.size() - 16);
        frame[23] = frame[24] = 255;
        crc16Append(frame.data() + 16, quint16(frame[16] - 2));
    } else {
        frame[14] = frame[15] = 0xBB;
        BusFrame::writeU16(frame.data() + 16, quint16(frame.size() - 16));
        crc16Append(frame.data() + 16, quint16(frame.size() - 18));
    }
    return frame;
}

// Runs every check on exactly `length` bytes.
void check(const quint8 *data, qint64 length, int &accepted)
{
    std::unique_ptr<quint8[]> exact(new quint8[size_t(length > 0 ? length : 1)]);
    if (length > 0)
        std::memcpy(exact.get(), data, size_t(length));
    accepted += isBusPacketFor(exact.get(), length, 1, 254) ? 1 : 0;
    accepted += isLongBusPacket(exact.get(), length) ? 1 : 0;
    accepted += isCloudFrame(exact.get(), length) ? 1 : 0;
    qint64 offset = 0;
    while (offset < length) {
        const qint64 size = busStreamFrameSize(exact.get() + offset, length - offset);
        if (size == 0 || size > length - offset)
            break;
        offset += size < 0 ? 1 : size;
    }
}

// A stream's frames with the stream written in pieces of the given sizes.
QList<QByteArray> framesOf(const QByteArray &stream, const std::vector<int> &pieces)
{
    BusStreamFramer framer;
    QList<QByteArray> frames;
    std::unique_ptr<quint8[]> out(new quint8[BusFrame::kBufferSize]);
    int offset = 0;
    for (const int size : pieces) {
        // Each piece in a heap block of its own size.
        std::unique_ptr<char[]> piece(new char[size_t(size)]);
        std::memcpy(piece.get(), stream.constData() + offset, size_t(size));
        offset += size;
        framer.append(piece.get(), size);
        while (const qint64 frame = framer.takeFrame(out.get()))
            frames.append(QByteArray(reinterpret_cast<const char *>(out.get()), int(frame)));
        if (framer.pendingBytes() >= BusFrame::kBufferSize)
            qFatal("%lld bytes kept back", framer.pendingBytes());
    }
    return frames;
}

std::vector<int> randomPieces(std::mt19937 &random, int total, int largest)
{
    std::vector<int> pieces;
    while (total > 0) {
        const int size = qMin(total, 1 + int(random() % size_t(largest)));
        pieces.push_back(size);
        total -= size;
    }
    return pieces;
}

} // namespace

class FuzzBusFrames : public QObject
{
    Q_OBJECT

private slots:
    // Random bytes, whole or cut short, damaged length fields: no crash, no read past the end.
    void acceptTestsSurviveAnything()
    {
        std::mt19937 random(20240611);
        int accepted = 0;
        for (int round = 0; round < 40000; ++round) {
            std::vector<quint8> frame = validFrame(random);
            const qint64 whole = qint64(frame.size());
            check(frame.data(), whole, accepted);
            // Every truncation of a valid frame is refused or still well-formed.
            check(frame.data(), qint64(random() % size_t(whole)), accepted);
            // Damage: a random byte, often a length field.
            const size_t at = (round % 2) ? size_t(16 + random() % 2) : size_t(random() % frame.size());
            if (at < frame.size())
                frame[at] = quint8(random());
            if (round % 3 == 0 && frame.size() > 3)
                frame[2 + random() % 2] = quint8(random());
            check(frame.data(), whole, accepted);
            check(frame.data(), qint64(random() % size_t(whole)), accepted);
        }
        for (int round = 0; round < 20000; ++round) {
            std::vector<quint8> noise(size_t(random() % 300));
            for (quint8 &b : noise)
                b = quint8(random());
            if (noise.size() > 16 && round % 2) {
                noise[14] = noise[15] = (round % 4 == 1) ? 0xAA : 0xBB;
                std::memcpy(noise.data() + 4, BusFrame::kProtocolTag, 10);
            }
            check(noise.data(), qint64(noise.size()), accepted);
        }
        QVERIFY(accepted > 0);
    }

    // Streams of frames, junk, and frames with damaged length fields, CRCs or
    // ends: one write, random pieces and one byte per write give the same
    // frames, each of which passes an accept test. Undamaged streams give
    // exactly their frames.
    void splitsGiveSameFrames()
    {
        std::mt19937 random(20261214);
        for (int round = 0; round < 3000; ++round) {
            const bool damaged = round % 4 != 0;
            QByteArray stream;
            QList<QByteArray> sent;
            const int count = 1 + int(random() % 8);
            for (int i = 0; i < count; ++i) {
                std::vector<quint8> frame = validFrame(random);
                const int damage = damaged ? int(random() % 6) : 5;
                if (damage == 0) {
                    // Junk that may start frames: cloud markers, the tag, lying claims.
                    std::vector<quint8> junk(size_t(random() % 40));
                    for (quint8 &b : junk)
                        b = quint8(random() % 4 == 0 ? 0xCC : random());
                    if (junk.size() > 16 && random() % 2)
                        std::memcpy(junk.data() + 4, BusFrame::kProtocolTag, 10);
                    stream.append(reinterpret_cast<const char *>(junk.data()), int(junk.size()));
                } else if (damage == 1 && frame.size() > 18) {
                    frame[frame[0] == 0xCC ? 2 + random() % 2 : 16 + random() % 2] = quint8(random());
                } else if (damage == 2) {
                    frame[random() % frame.size()] ^= quint8(1 + random() % 255);
                } else if (damage == 3) {
                    frame.resize(random() % frame.size());
                } else if (damage == 4) {
                    // A 204.204.x.y sender.
                    if (frame[0] != 0xCC) {
                        frame[0] = frame[1] = 0xCC;
                        frame[2] = quint8(random() % 3 == 0 ? 0 : random());
                    }
                }
                const QByteArray bytes(reinterpret_cast<const char *>(frame.data()), int(frame.size()));
                sent.append(bytes);
                stream.append(bytes);
            }
            const QList<QByteArray> whole = framesOf(stream, {stream.size()});
            if (!damaged)
                QCOMPARE(whole, sent);
            for (const QByteArray &frame : whole) {
                const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
                QVERIFY(isBusPacket(data, frame.size()) || isLongBusPacket(data, frame.size())
                        || isCloudFrame(data, frame.size()));
            }
            QCOMPARE(framesOf(stream, randomPieces(random, stream.size(), 2)), whole);
            QCOMPARE(framesOf(stream, randomPieces(random, stream.size(), 60)), whole);
            QCOMPARE(framesOf(stream, std::vector<int>(size_t(stream.size()), 1)), whole);
        }
    }
};

QTEST_APPLESS_MAIN(FuzzBusFrames)
#include "fuzz_busframes.moc"
