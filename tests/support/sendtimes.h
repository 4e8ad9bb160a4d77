#pragma once

// The moments the bus link takes frames to send, on one monotonic clock, for
// tests that check the order of sends and the least gaps between them (never
// an upper bound: a loaded machine may always be late). Watches while it lives.

#include "core/broadcastsocket.h"
#include "tests/support/timerbounds.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

class SendTimes
{
public:
    SendTimes()
    {
        m_clock.start();
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &, quint16) {
            m_frames << frame;
            m_times << m_clock.nsecsElapsed();
        });
    }
    ~SendTimes() { g_broadcastSocket.setSendTap(nullptr); }
    SendTimes(const SendTimes &) = delete;
    SendTimes &operator=(const SendTimes &) = delete;

    qint64 now() const { return m_clock.nsecsElapsed(); }
    // Nanoseconds since this began, one per frame sent.
    const QList<qint64> &times() const { return m_times; }
    const QList<QByteArray> &frames() const { return m_frames; }

private:
    QElapsedTimer m_clock;
    QList<qint64> m_times;
    QList<QByteArray> m_frames;
};

