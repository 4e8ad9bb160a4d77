#pragma once

// A module of the fake installation with the inputs and outputs VOQ points
// read; each kind answers only when the module has channels of it.
//   0xEF00            -> 0xEF01 [count, raw step per analogue input]
//   0xE3E7 [0]        -> 0xE3E8 [0, signed degrees per sensor channel]
//   0x012C            -> 0x012D [F8, count, count x 0, states]  (one more 0 before the
//                                  states on the module types 0x1B80, 0x1B8A, 0x1B94, 0x1B9E)
//   0x0033            -> 0x0034 [count, level per output channel]

#include "tests/support/fakestatefuldevice.h"

#include <QList>

class FakeVoqModule : public FakeStatefulDevice
{
public:
    struct State
    {
        QList<int> analog;        // raw steps 0..255
        QList<int> temperatures;  // degrees
        QList<int> contacts;      // state bytes
        QList<int> levels;        // output levels
    };

    FakeVoqModule(quint8 subnet, quint8 device, quint16 typeCode = 0x0150);

    void setState(const State &state);
    State state() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    State m_state;
};
