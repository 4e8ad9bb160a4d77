/*
 * Recognises the two kinds of login frame, keeps each one for the test and builds the matching
 * answer. The result is the test's setting or, while that is negative, the success code of the
 * login's kind.
 */
#include "tests/support/fakeloginanswer.h"

#include "core/busframe.h"
#include "tests/support/fakebusdevice.h"

namespace {
constexpr quint16 kCloudLogin = 0x00A2;
constexpr quint16 kCloudAnswer = 0x00A3;
constexpr quint16 kGatewayAnswer = 0x00A4;
constexpr quint16 kGatewayLogin = 0x00A5;
} // namespace

std::optional<QByteArray> FakeLoginAnswer::answer(const QByteArray &frame)
{
    const auto *data = reinterpret_cast<const quint8 *>(frame.constData());
    // This check comes before the command is read from bytes 4 and 5.
    if (!isCloudFrame(data, frame.size()))
        return std::nullopt;
    const quint16 command = BusFrame::readU16(data + 4);
    if (command != kCloudLogin && command != kGatewayLogin)
        return std::nullopt;
    // Kept before the silent test, so a test can count logins that got no answer.
    m_frames.append(frame);
    if (m_silent)
        return std::nullopt;
    const bool cloud = command == kCloudLogin;
    const int result = m_result >= 0 ? m_result : (cloud ? 0 : 1);
    return replyFrame(cloud ? kCloudAnswer : kGatewayAnswer, quint8(result));
}

QByteArray FakeLoginAnswer::replyFrame(quint16 command, quint8 result)
{
    // The body starts at byte 6; the result is its last byte.
    QByteArray body(command == kCloudAnswer ? 8 : 4, '\0');
    // The body's length places the result: 6 + 8 - 1 is byte 13 for the cloud, 6 + 4 - 1 is byte 9
    // for the gateway.
    body[body.size() - 1] = char(result);
    return makeFakeCloudFrame(command, body);
}
