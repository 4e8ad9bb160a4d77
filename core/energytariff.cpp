/*
 * Turns meter readings and tariff settings into consumption and cost, with functions that share no
 * state. Cumulative readings become a month's use in monthConsumption; tieredCost and
 * timeOfUseCost price a consumption, and monthCost combines the two results with the fixed charge.
 * Thresholds go through tierThresholds first, because the tier functions test them in order and
 * count on them not falling.
 */
#include "core/energytariff.h"

#include <algorithm>
#include <vector>

int tariffModeFromByte(int byte)
{
    return byte == TariffTimeOfUse || byte == TariffBoth ? byte : TariffTiered;
}

int seasonOfMonth(int month, int seasonStart, int seasonEnd)
{
    // A season of 11 to 2 wraps, so month 12 passes the first test and month 1 the second; joined
    // by && they would match no month.
    const bool inFirst = seasonStart <= seasonEnd ? (month >= seasonStart && month <= seasonEnd)
                                                  : (month >= seasonStart || month <= seasonEnd);
    return inFirst ? 0 : 1;
}

TierThresholds tierThresholds(const int thresholds[3], bool raiseFirst)
{
    TierThresholds t = {thresholds[0], thresholds[1], thresholds[2]};
    if (raiseFirst && t[0] < 1)
        t[0] = 1;
    // Each step builds on the one before: 100, 50, 80 becomes 100, 100, 80 and then 100, 100, 100.
    t[1] = std::max(t[1], t[0]);
    t[2] = std::max(t[2], t[1]);
    return t;
}

float tierPrice(float kwh, const float prices[4], const TierThresholds &t)
{
    if (kwh < float(t[0]))
        return prices[0];
    if (kwh < float(t[1]))
        return prices[1];
    if (kwh < float(t[2]))
        return prices[2];
    return prices[3];
}

float tieredCost(float kwh, const float prices[4], const TierThresholds &t)
{
    const float t1 = float(t[0]);
    const float t2 = float(t[1]);
    const float t3 = float(t[2]);
    if (kwh < t1)
        return prices[0] * kwh;
    if (kwh < t2)
        return prices[0] * t1 + prices[1] * (kwh - t1);
    if (kwh < t3)
        return prices[0] * t1 + prices[1] * (t2 - t1) + prices[2] * (kwh - t2);
    // With thresholds 100, 200 and 300, 350 kWh are charged as 100 at each of the first three
    // prices and 50 at the fourth.
    return prices[0] * t1 + prices[1] * (t2 - t1) + prices[2] * (t3 - t2) + prices[3] * (kwh - t3);
}

float timeOfUseCost(const float kwh[5], const float touPrices[4])
{
    return touPrices[0] * kwh[1] + touPrices[1] * kwh[2] + touPrices[2] * kwh[3] + touPrices[3] * kwh[4];
}

float monthCost(int mode, float rental, float tiered, float timeOfUse)
{
    switch (mode) {
    case TariffTimeOfUse:
        return rental + timeOfUse;
    case TariffBoth:
        return rental + timeOfUse + tiered;
    default:
        return rental + tiered;
    }
}

int periodKindAt(const PeriodStart *table, int count, int hour, int minute)
{
    std::vector<PeriodStart> periods;
    for (int k = 0; k < count; ++k) {
        if (table[k].kind != 0)
            periods.push_back(table[k]);
    }
    if (periods.empty())
        return 0;
    const auto start = [](const PeriodStart &p) { return p.hour * 60 + p.minute; };
    // Stable, so of two entries with the same start the later one in the table wins in the loop
    // below.
    std::stable_sort(periods.begin(), periods.end(),
                     [&](const PeriodStart &a, const PeriodStart &b) { return start(a) < start(b); });
    const int now = hour * 60 + minute;
    // With starts at 06:00 and 22:00, 03:00 matches neither and keeps the 22:00 kind.
    PeriodStart inForce = periods.back();
    for (const PeriodStart &p : periods) {
        if (start(p) <= now)
            inForce = p;
    }
    return inForce.kind;
}

void monthConsumption(const float newer[5], const float older[5], float out[5])
{
    bool fell = false;
    for (int j = 0; j < 5; ++j) {
        out[j] = newer[j] - older[j];
        fell = fell || out[j] < 0;
    }
    if (fell)
        std::fill(out, out + 5, 0.0f);
}
