#pragma once

// How an energy meter's consumption is priced: two seasons, four tiers of a
// month's total, time-of-use prices per period kind, and a fixed charge.

#include <array>

enum TariffMode {
    TariffTiered = 0,
    TariffTimeOfUse = 1,
    TariffBoth = 2,
};

// A meter's mode byte: 1 and 2 as they are, anything else tiered.
int tariffModeFromByte(int byte);

// 0 when the month lies in season 1 (seasonStart..seasonEnd, across the year
// end when seasonStart is the greater), else 1.
int seasonOfMonth(int month, int seasonStart, int seasonEnd);

using TierThresholds = std::array<int, 3>;

// The thresholds as both the cost per hour and the month costs use them: with
// raiseFirst a t1 below 1 counts as 1 (the first kWh is always charged at p1),
// and a threshold below the one before counts as equal to it, so no tier
// spans a negative amount.
TierThresholds tierThresholds(const int thresholds[3], bool raiseFirst);

// The price of the tier that holds kwh: p1 below t1, p2 below t2, p3 below t3, else p4.
float tierPrice(float kwh, const float prices[4], const TierThresholds &t);
// kwh charged tier by tier.
float tieredCost(float kwh, const float prices[4], const TierThresholds &t);
// kwh[1..4] (the period kinds) each at its price; kwh[0], the total, is not used.
float timeOfUseCost(const float kwh[5], const float touPrices[4]);
// The month's cost by the mode: the fixed charge once, plus the parts the mode uses.
float monthCost(int mode, float rental, float tiered, float timeOfUse);

struct PeriodStart
{
    int kind = 0;  // 1..4; 0 marks an empty entry
    int hour = 0;
    int minute = 0;
};

// The period kind in force at hour:minute: the latest start at or before it;
// before the first start of the day, the last period of the day before. 0
// when the table holds no period.
int periodKindAt(const PeriodStart *table, int count, int hour, int minute);

// One month's consumption from two cumulative readings, newer minus older;
// all zero when any value falls (the meter was reset).
void monthConsumption(const float newer[5], const float older[5], float out[5]);
