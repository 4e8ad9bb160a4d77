#include "resources/generator/tonewriter.h"

#include <QtEndian>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

qint16 toSample(double value)
{
    const double clamped = std::max(-1.0, std::min(1.0, value));
    return static_cast<qint16>(std::lround(clamped * 32767.0));
}

// A linear ramp over `ramp` seconds at both ends of a burst, so that no burst clicks.
double edgeFade(double t, double length, double ramp)
{
    if (t < ramp)
        return t / ramp;
    if (t > length - ramp)
        return std::max(0.0, (length - t) / ramp);
    return 1.0;
}

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray ToneWriter::alarm()
{
    // Four high-low cycles; odd harmonics give the square-ish edge of a siren.
    const double burst = 0.22;
    const double gap = 0.03;
    const double tones[2] = {1318.5, 987.8};
    const int bursts = 8;
    QVector<qint16> samples;
    const int perBurst = static_cast<int>(burst * sampleRate);
    const int perGap = static_cast<int>(gap * sampleRate);
    for (int b = 0; b < bursts; ++b) {
        const double f = tones[b % 2];
        for (int i = 0; i < perBurst; ++i) {
            const double t = double(i) / sampleRate;
            const double w = 2.0 * kPi * f * t;
            const double wave = std::sin(w) + std::sin(3 * w) / 3.0 + std::sin(5 * w) / 5.0;
            samples.append(toSample(0.55 * wave * edgeFade(t, burst, 0.006)));
        }
        samples.insert(samples.size(), perGap, 0);
    }
    return wav(samples);
}

QByteArray ToneWriter::chime()
{
    // Ding-dong: E5 then C5, each struck softly and left to ring out.
    struct Note { double start; double frequency; };
    const Note notes[2] = {{0.0, 659.25}, {0.42, 523.25}};
    const double length = 1.6;
    const double decay = 0.38;
    const double attack = 0.012;
    const int count = static_cast<int>(length * sampleRate);
    QVector<qint16> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        double value = 0.0;
        for (const Note &note : notes) {
            const double local = t - note.start;
            if (local < 0)
                continue;
            const double w = 2.0 * kPi * note.frequency * local;
            const double envelope = std::min(1.0, local / attack) * std::exp(-local / decay);
            value += envelope * (std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w));
        }
        // Fade the last 50 ms so the file ends on silence.
        const double tail = std::min(1.0, (length - t) / 0.05);
        samples[i] = toSample(0.38 * value * tail);
    }
    return wav(samples);
}

QByteArray ToneWriter::wav(const QVector<qint16> &samples)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF", 4);
    appendLe32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    appendLe32(out, 16);             // size of the PCM format block
    appendLe16(out, 1);              // PCM
    appendLe16(out, 1);              // mono
    appendLe32(out, sampleRate);
    appendLe32(out, sampleRate * 2); // bytes per second
    appendLe16(out, 2);              // bytes per frame
    appendLe16(out, 16);             // bits per sample
    out.append("data", 4);
    appendLe32(out, dataBytes);
    for (qint16 sample : samples)
        appendLe16(out, quint16(sample));
    return out;
}
