#pragma once

// A light controller of the fake installation: output channels that keep their
// levels (a tunable white light takes its colour temperature on its channel +
// 100), colour lights that keep brightness, hue and saturation per channel, and
// the scene last called per area.
//   0x0031 [channel, level, 0, 0]        -> 0x0032 [channel, F8, level]
//   0x0033 [channel]                     -> 0x0034 [count, level 1 .. level count]
//   0x2034 [channel, b, h, 0, s]         -> 0x2035 [F8, channel, 0, 0, 0, b, h, s]
//   0x2036 [channel]                     -> 0x2037 as 0x2035
//   0x0002 [area, scene]                 -> 0x0003 [area, scene]
//   0xF03C [channel, 0x87 up / 0x07 down] (no answer)
// and keeps four schedules per channel (sub-commands 0x22, 0x23; FakeScheduleStore;
// records of 10 bytes once the store is told ColorLight).

#include "tests/support/fakeenergystore.h"
#include "tests/support/fakeschedulestore.h"
#include "tests/support/fakestatefuldevice.h"

#include <QMap>

class FakeLightDevice : public FakeStatefulDevice
{
public:
    struct Color
    {
        int brightness = 0;
        int hue = 0;
        int saturation = 0;
    };

    FakeLightDevice(quint8 subnet, quint8 device, int channelCount = 12, quint16 typeCode = 0x0258);

    int level(int channel) const;
    void setLevel(int channel, int level);
    Color color(int channel) const;
    void setColor(int channel, Color color);
    int scene(int area) const;
    // Net steps of the scene buttons on a channel (up +1, down -1).
    int sceneSteps(int channel) const;
    FakeScheduleStore &schedules() { return m_schedules; }
    // Its energy channel table and consumption records (0x34, 0x30, 0x32).
    FakeEnergyStore &energy() { return m_energy; }

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    int m_channelCount;
    QMap<int, int> m_levels;
    QMap<int, Color> m_colors;
    QMap<int, int> m_scenes;
    QMap<int, int> m_steps;
    FakeScheduleStore m_schedules{0x22, 0x23, FakeScheduleStore::Light};
    FakeEnergyStore m_energy;
};
