#pragma once

// An energy meter of the fake installation, from a tariff of two seasons, a
// clock, live values and thirteen cumulative readings (reading 3, the newest,
// first). As a Meter it answers the queries of the single-address meters and
// of their phase devices; as a Channel, those of one channel of a three-phase
// meter. Content of the replies (F8 is success, BE32 a float's big-endian bits):
//   0xDA00                  -> 0xDA01 [F8, year-2000, month, day, hour, minute, second]
//   Meter, 0x2010 [D2]      -> [D2, F8, phases, subnet, device x 3]
//          [DC, n]          -> [DC, n, F8, ...]  n 0: season start, end; 1: BE32 rental; 2: mode
//          [D4, s, k]       -> [D4, s, k, F8, ...]  k 0: four tier prices; 1: four period prices; 2: 3 unit bytes
//          [D8, s]          -> [D8, s, F8, three BE16 thresholds]
//          [C9]             -> [C9, F8, ten (kind, hour, minute)]
//          [01]             -> [01, F8, BE32 volts, amperes, watts]
//          [n], n 3..15     -> [n, F8, five BE32 kWh]
//   Channel c, 0x2010 [c-1, BC]     -> 116 bytes: [c-1, BC, F8, 0, 0, 0, start, end, rental, mode,
//                                      4 unit bytes, season 1 thresholds, period and tier prices, ...
//                                      season 2 thresholds at 110]
//          [c-1, 65]                -> [c-1, 65, F8, three BE32 volts, amperes, watts]
//          [c-1, n + 100]           -> [c-1, n + 100, F8, five BE32 kWh]

#include "tests/support/fakestatefuldevice.h"

#include <QVector>

class FakeEnergyMeter : public FakeStatefulDevice
{
public:
    enum Kind { Meter, Channel };

    struct Season
    {
        int thresholds[3] = {520, 1200, 2000};
        float tierPrices[4] = {1.0f, 1.5f, 2.0f, 3.0f};
        float touPrices[4] = {1.2f, 0.9f, 0.6f, 0.3f};
    };

    struct State
    {
        int phases = 1;
        int phaseAddresses[3][2] = {};
        int seasonStart = 11;
        int seasonEnd = 3;
        float rental = 10;
        int mode = 0;
        QByteArray unit = "USD";
        Season seasons[2];
        int periods[10][3] = {};  // kind, hour, minute
        int clock[6] = {26, 1, 15, 7, 30, 0};
        float volts[3] = {230, 230, 230};
        float amperes[3] = {5, 0, 0};
        float watts[3] = {1000, 0, 0};
        float readings[13][5] = {};
        // Channel: the tariff reply ends this many bytes early.
        int tariffShortBy = 0;
    };

    FakeEnergyMeter(quint8 subnet, quint8 device, Kind kind = Meter, int channel = 1, quint16 typeCode = 0x0270);

    void setState(const State &state);
    State state() const;

    // Readings whose month k (0 the current one) used consumption[k] kWh in
    // total and in each period kind the share given, starting from base kWh.
    static void setMonths(State &state, const QVector<float> &consumption, float base = 10000,
                          const float kindShares[4] = nullptr);

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    std::optional<QByteArray> meterReply(const QByteArray &c);
    std::optional<QByteArray> channelReply(const QByteArray &c);

    Kind m_kind;
    int m_channel;
    State m_state;
};

// A float as its big-endian bit pattern.
QByteArray fakeFloat(float value);
