#pragma once

// The devices of a water manager in the fake installation, all at one address
// or one per role: a tank level input module, a temperature sensor, a pump
// output module and a water meter. Content of the replies (F8 is success):
//   0xEF00            -> [inputs, input 1 ..]
//   0xE3E7            -> [0, temperature 1 .. as signed bytes]
//   0x0033 [c]        -> [channels, level 1 ..]
//   0x0031 [c, l,0,0] -> [c, F8, l]         (the pump's channel c takes level l)
//   0xDA00            -> [F8, year-2000, month, day, hour, minute, second]
//   0x2024 [60, c]    -> [60, c, status, 14 x (year-2000, month, BE32 hundredths)]
// Besides the common failure switches, the history reply can end early.

#include "tests/support/fakestatefuldevice.h"

#include <QVector>

class FakeWaterManager : public FakeStatefulDevice
{
public:
    struct Entry
    {
        int yearByte = 0;  // year - 2000; 0 is no entry
        int month = 0;
        qint32 hundredths = 0;
    };

    struct State
    {
        QVector<int> inputs = {57, 0, 0, 0};
        QVector<int> temperatures = {23, 0};
        QVector<int> levels = {0, 0, 0, 0};
        int clock[6] = {24, 5, 20, 8, 0, 0};
        int historyChannel = 1;
        int historyStatus = 0xF8;
        Entry entries[14];
        // The history reply ends this many bytes early.
        int historyShortBy = 0;
    };

    FakeWaterManager(quint8 subnet, quint8 device, quint16 typeCode = 0x0258);

    void setState(const State &state);
    State state() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    State m_state;
};
