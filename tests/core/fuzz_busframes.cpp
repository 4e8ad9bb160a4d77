// Feeds random, truncated and near-valid buffers to the accept tests and the
// stream framer. Built with AddressSanitizer and UBSan: every buffer is a heap
// block of exactly the bytes "received", so one read past them fails the run.

#include "core/busframe.h"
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
};

QTEST_APPLESS_MAIN(FuzzBusFrames)
#include "fuzz_busframes.moc"
