#pragma once

// The replies of an energy meter to its queries (0x2011 to a 0x2010 query),
// read byte by byte for the meter tile. Each decoder takes a reply only in its
// own form: opcode, query bytes and the success mark 0xF8 at their places;
// any other packet gives nothing, so the tile may try them in turn. The
// caller checks the source and whether the reply answers what it asked (the
// season set, the record number).
//
// Floats are the big-endian bits of a single-precision value, thresholds
// unsigned 16-bit numbers high byte first. Values beyond a short reply's
// content read as 0, but for the three-phase meter's tariff, which is taken
// whole or not at all (cut off, it would read as zero prices).

#include "core/energytariff.h"

#include <QString>

#include <optional>

struct BusReply;

// [D2, F8, n, three pairs of subnet id and device id]: three phase devices
// when n is 3, else one (the first pair).
struct MeterPhaseDevices
{
    int phaseCount = 1;
    int subnetIds[3] = {};
    int deviceIds[3] = {};
};
std::optional<MeterPhaseDevices> decodeMeterPhasesReply(const BusReply &reply);

// [DC, 00, F8, first month, last month]: the months of season set 0.
struct MeterSeasons
{
    int start = 0;
    int end = 0;
};
std::optional<MeterSeasons> decodeMeterSeasonsReply(const BusReply &reply);
// [DC, 01, F8, float]: the fixed charge of every month.
std::optional<float> decodeMeterRentalReply(const BusReply &reply);
// [DC, 02, F8, mode]: the TariffMode (1 and 2 as sent, anything else tiered).
std::optional<int> decodeMeterModeReply(const BusReply &reply);

// [D4, s, 02, F8, three bytes]: the price unit of season set s, its printable
// characters up to the first other byte.
struct MeterPriceUnit
{
    int season = 0;
    QString unit;
};
std::optional<MeterPriceUnit> decodeMeterPriceUnitReply(const BusReply &reply);

// [D4, s, k, F8, four floats]: the prices per kWh of season set s, of tiers 1
// to 4 (k 0) or of time-of-use periods 1 to 4 (k 1).
struct MeterPrices
{
    int season = 0;
    bool timeOfUse = false;
    float prices[4] = {};
};
std::optional<MeterPrices> decodeMeterPricesReply(const BusReply &reply);

// [D8, s, F8, three thresholds]: the kWh between the tiers of season set s.
struct MeterThresholds
{
    int season = 0;
    int thresholds[3] = {};
};
std::optional<MeterThresholds> decodeMeterThresholdsReply(const BusReply &reply);

// [C9, F8, ten entries of period kind, start hour, start minute].
struct MeterPeriodTable
{
    PeriodStart entries[10];
};
std::optional<MeterPeriodTable> decodeMeterPeriodTableReply(const BusReply &reply);

// [01, F8, three floats]: one device's voltage (V), current (A) and power (W).
struct MeterLiveValues
{
    float voltage = 0;
    float current = 0;
    float power = 0;
};
std::optional<MeterLiveValues> decodeMeterLiveReply(const BusReply &reply);

// Energy record r (3 to 15): the total kWh and the kWh of period kinds 1 to
// 4, cumulative; 3 holds the present counts, 4 to 15 those at the ends of the
// twelve months before, newest first.
struct MeterEnergyRecord
{
    int number = 0;
    float kwh[5] = {};
};
// [r, F8, five floats].
std::optional<MeterEnergyRecord> decodeMeterEnergyRecordReply(const BusReply &reply);

// Channel c of a three-phase meter answers with c - 1, the query, F8 first.

// [c - 1, BC, F8, ...] of at least 116 bytes: the whole tariff, set 0 first in
// each pair. The fixed charge is sent in whole units, one byte.
struct ThreePhaseTariff
{
    int seasonStart = 0;
    int seasonEnd = 0;
    float rental = 0;
    int tariffMode = TariffTiered;
    QString unit;  // up to 4 characters
    int thresholds[2][3] = {};
    float touPrices[2][4] = {};
    float tierPrices[2][4] = {};
};
std::optional<ThreePhaseTariff> decodeThreePhaseTariffReply(const BusReply &reply, int channel);

// [c - 1, 65, F8, nine floats]: the voltages, then the currents, then the
// powers of phases 1 to 3.
struct ThreePhaseLiveValues
{
    float voltage[3] = {};
    float current[3] = {};
    float power[3] = {};
};
std::optional<ThreePhaseLiveValues> decodeThreePhaseLiveReply(const BusReply &reply, int channel);

// [c - 1, r + 100, F8, five floats]: energy record r (3 to 15).
std::optional<MeterEnergyRecord> decodeThreePhaseEnergyRecordReply(const BusReply &reply, int channel);
