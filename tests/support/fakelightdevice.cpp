/*
 * Keeps levels, colours, scenes and button steps in maps that bus requests write and tests read,
 * so a test can check what a command did. The test accessors lock the mutex around each map
 * access. Level and colour can also be preset by a test and are then reported by the matching
 * requests. Energy and schedule requests are passed to their own stores.
 */
#include "tests/support/fakelightdevice.h"

#include <QMutexLocker>

FakeLightDevice::FakeLightDevice(quint8 subnet, quint8 device, int channelCount, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
    , m_channelCount(channelCount)
{
    // Four schedules (numbers 0 to 3) per channel.
    m_schedules.setMaxCount(4);
}

int FakeLightDevice::level(int channel) const
{
    QMutexLocker lock(&m_mutex);
    // A channel never set reads as 0, and value() adds no entry to the map.
    return m_levels.value(channel);
}

void FakeLightDevice::setLevel(int channel, int level)
{
    QMutexLocker lock(&m_mutex);
    m_levels[channel] = level;
}

FakeLightDevice::Color FakeLightDevice::color(int channel) const
{
    QMutexLocker lock(&m_mutex);
    return m_colors.value(channel);
}

void FakeLightDevice::setColor(int channel, Color color)
{
    QMutexLocker lock(&m_mutex);
    m_colors[channel] = color;
}

int FakeLightDevice::scene(int area) const
{
    QMutexLocker lock(&m_mutex);
    return m_scenes.value(area);
}

int FakeLightDevice::sceneSteps(int channel) const
{
    QMutexLocker lock(&m_mutex);
    return m_steps.value(channel);
}

std::optional<QByteArray> FakeLightDevice::reply(const FakeBusPacket &request)
{
    const QByteArray &c = request.content;
    const int channel = fakeByte(c, 0);
    switch (request.opcode) {
    case 0x0031:
        m_levels[channel] = fakeByte(c, 1);
        return fakeBytes({channel, 0xF8, m_levels[channel]});
    case 0x0033: {
        // With three channels and only channel 2 at 50, the reply is 3, 0, 50, 0. Levels kept
        // above m_channelCount, such as those on channel + 100, are not listed.
        QByteArray levels = fakeBytes({m_channelCount});
        for (int i = 1; i <= m_channelCount; ++i)
            levels += char(quint8(m_levels.value(i)));
        return levels;
    }
    case 0x2034:
        // Saturation comes from byte 4; byte 3 is skipped. Storing first and then falling through
        // makes the reply show the new colour.
        m_colors[channel] = Color{fakeByte(c, 1), fakeByte(c, 2), fakeByte(c, 4)};
        Q_FALLTHROUGH();
    case 0x2036: {
        const Color color = m_colors.value(channel);
        return fakeBytes({0xF8, channel, 0, 0, 0, color.brightness, color.hue, color.saturation});
    }
    case 0x0002:
        // Byte 0 is the area here, although the variable is called channel.
        m_scenes[channel] = fakeByte(c, 1);
        return fakeBytes({channel, fakeByte(c, 1)});
    case 0xF03C:
        // A first step starts from 0, so two 0x87 and one 0x07 leave 1. A byte other than 0x87
        // counts as down.
        m_steps[channel] += fakeByte(c, 1) == 0x87 ? 1 : -1;
        return std::nullopt;
    case 0x2024:
        // Schedules get the request only when the energy store has no reply for it.
        if (const auto energy = m_energy.reply(c))
            return energy;
        return m_schedules.reply(c);
    default:
        return std::nullopt;
    }
}
