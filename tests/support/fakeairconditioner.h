#pragma once

// An air-conditioner controller of the fake installation. Its units (AC index
// 0, 1, ...) answer the own commands of type-0 air conditioners in the form the
// request chose: with the index byte in the channel form (0xF8, index, ...),
// without it in the plain form for unit 0. It answers its temperature sensor
// (type 1) and records the universal switches it receives with their arrival
// times, as a panel would see them.

#include "tests/support/fakeenergystore.h"
#include "tests/support/fakeschedulestore.h"
#include "tests/support/fakestatefuldevice.h"

#include <QList>
#include <QMap>

class FakeAirConditioner : public FakeStatefulDevice
{
public:
    struct Unit
    {
        QList<int> fanCodes = QList<int>() << 0 << 1 << 2 << 3;      // FanSpeed codes supported
        QList<int> modeCodes = QList<int>() << 0 << 1 << 2 << 3 << 4;  // AcMode codes supported
        int lows[3] = {16, 17, 18};           // cool, heat, auto
        int highs[3] = {30, 31, 32};
        int status = 1;
        int cool = 26;
        int mode = 0;
        int speed = 2;
        int room = 24;
        int heat = 22;
        int autoTemperature = 25;
        int dry = 27;
    };

    struct Switch
    {
        int number;
        qint64 atMs;  // steady clock
    };

    FakeAirConditioner(quint8 subnet, quint8 device, quint16 typeCode = 0x0270);

    void setTemperatureUnit(int unit);
    void setSensorTemperature(int celsius);
    void setUnit(int index, const Unit &unit);
    Unit unit(int index) const;
    QList<Switch> switches() const;
    // Each unit's schedules (sub-commands 0x28 and 0x29), by AC index.
    FakeScheduleStore &schedules() { return m_schedules; }
    // Its energy channel table and consumption records (0x34, 0x30, 0x32).
    FakeEnergyStore &energy() { return m_energy; }

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    QByteArray state(int index, bool channelForm, bool acknowledgement) const;

    int m_temperatureUnit = 0;
    int m_sensor = 23;
    QMap<int, Unit> m_units;
    QList<Switch> m_switches;
    FakeScheduleStore m_schedules{0x28, 0x29, FakeScheduleStore::Climate};
    FakeEnergyStore m_energy;
};
