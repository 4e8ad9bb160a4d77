#pragma once

#include <QByteArray>
#include <QVector>

// The two message sounds, written as 16-bit mono PCM WAV files.
class ToneWriter
{
public:
    static const int sampleRate = 22050;

    // Urgent: a fast high-low siren, hard to miss.
    static QByteArray alarm();
    // Gentle: a soft two-note chime that fades out.
    static QByteArray chime();

    // A RIFF/WAVE file holding the samples (mono, 16 bit, sampleRate).
    static QByteArray wav(const QVector<qint16> &samples);
};
