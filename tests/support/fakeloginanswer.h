#pragma once

// How a fake cloud server or DNS-server gateway answers a login: the cloud
// frame (CC CC 00 A2) with 00 A3 and its result at byte 13, the gateway frame
// (CC CC 00 A5) with 00 A4 and its result at byte 9.

#include <QByteArray>
#include <QList>

#include <optional>

class FakeLoginAnswer
{
public:
    // The result code answered; the kind's success code (0 cloud, 1 gateway) until set.
    void setResult(int result) { m_result = result; }
    void setSuccess() { m_result = -1; }
    // Takes the frames and answers nothing, as a server that never replies.
    void setSilent(bool silent) { m_silent = silent; }

    // Every login frame received, whole.
    const QList<QByteArray> &frames() const { return m_frames; }

    // The answer to a received frame; nothing for a frame that is no login, or while silent.
    std::optional<QByteArray> answer(const QByteArray &frame);

    // A login answer as the server (0x00A3) or the gateway (0x00A4) sends it.
    static QByteArray replyFrame(quint16 command, quint8 result);

private:
    int m_result = -1;
    bool m_silent = false;
    QList<QByteArray> m_frames;
};
