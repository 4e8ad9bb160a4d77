#pragma once

// An indoor health sensor of the fake installation:
//   0x2024 [0x14, 0x00] -> 0x2025 [0x14, 0x00, F8, 4 x 0, noise (16 bits), 4 x 0,
//                          temperature (unsigned byte), humidity, 16 x 0, CO2, VOC, CO grade]

#include "tests/support/fakestatefuldevice.h"

class FakeHealthSensor : public FakeStatefulDevice
{
public:
    struct State
    {
        int noise = 35;
        int temperature = 22;  // degrees Celsius, 0..255
        int humidity = 40;
        int co2Grade = 1;
        int vocGrade = 2;
        int coGrade = 1;
    };

    FakeHealthSensor(quint8 subnet, quint8 device, quint16 typeCode = 0x0194);

    void setState(const State &state);
    State state() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    State m_state;
};
