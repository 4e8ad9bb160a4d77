#pragma once

// A weather station of the fake installation:
//   0x2020 [0x10]        -> 0x2021 [0x10, F8, unit]
//   0x2020 [0x04, 0x00]  -> 0x2021 [0x04, 0x00, F8, direction bits, temperature (float, 4),
//                           humidity, wind speed (float, 4), 4 x 0, rain level (16 bits), 4 x 0, uv]
// Floats travel as big-endian IEEE bit patterns. Behind a FakeCloudServer it
// answers relayed reads the same way.

#include "tests/support/fakestatefuldevice.h"

class FakeWeatherStation : public FakeStatefulDevice
{
public:
    struct State
    {
        int unit = 1;  // 3 miles per hour, else km/h
        int windBits = 0x01;
        float temperature = 21.5f;
        int humidity = 45;
        float windSpeed = 12.3f;
        int rainLevel = 7;
        int uvIndex = 3;
    };

    FakeWeatherStation(quint8 subnet, quint8 device, quint16 typeCode = 0x0190);

    void setState(const State &state);
    State state() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    State m_state;
};
