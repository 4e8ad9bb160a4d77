#pragma once

// The last twelve months of one energy meter as the consumption export reads
// them: month 0 is the meter's current month, 11 the oldest.

struct EnergyMeterMonthCost
{
    int month = 0;  // 1..12
    float cost = 0;  // in the price unit
};

struct EnergyMeterData
{
    int room_id = 0;
    char price_unit[128] = {};  // zero-terminated UTF-8
    float consumption[12][5] = {};  // kWh total, then per period kind 1..4
    EnergyMeterMonthCost costs[12] = {};
};
