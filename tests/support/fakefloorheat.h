#pragma once

// A floor-heating controller of the fake installation with one heating at a
// given index. Requests that carry the index are answered in the indexed form:
//   0xA13E [index]            -> 0xA13F [index, F8, low, high, 0, 0]   (plain: [F8, low, high, 0, 0])
//   0x1944 [index]            -> 0x1945 [index, unit, room, status, mode, set 1..4]  (plain: without index)
//   0xE3D8 [23, kind, value]  -> 0xE3D9 [23, kind, value]  (plain [kind, value, 0, 0, 1] -> [kind, value])
// kind 0x14 switches the power, 0x18 sets the set temperature of the current mode.
//   0xE120                    -> 0xE121 [unit]
// and keeps schedules per heating index (sub-commands 0x2A, 0x2B; FakeScheduleStore).

#include "tests/support/fakeenergystore.h"
#include "tests/support/fakeschedulestore.h"
#include "tests/support/fakestatefuldevice.h"

class FakeFloorHeat : public FakeStatefulDevice
{
public:
    struct State
    {
        int unit = 0;
        int room = 21;
        int status = 1;
        int mode = 1;  // 1..4 selects one of the set temperatures
        int setTemperatures[4] = {20, 22, 24, 26};
        int low = 5;
        int high = 35;
    };

    FakeFloorHeat(quint8 subnet, quint8 device, int index, quint16 typeCode = 0x0290);

    void setState(const State &state);
    State state() const;
    FakeScheduleStore &schedules() { return m_schedules; }
    // Its energy channel table and consumption records (0x34, 0x30, 0x32).
    FakeEnergyStore &energy() { return m_energy; }

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    int m_index;
    State m_state;
    FakeScheduleStore m_schedules{0x2A, 0x2B, FakeScheduleStore::Climate};
    FakeEnergyStore m_energy;
};
