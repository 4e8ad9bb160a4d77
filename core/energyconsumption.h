#pragma once

// The energy consumption of one device channel: the replies that carry the
// channel table and the records, and the chart they make. Pure functions; the
// chart page draws what energyChart gives.

#include "core/energyrecord.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

struct BusReply;

// A reading in kWh: reading x multiplier / 60000, the product taken without overflow.
double energyKwh(quint16 reading, quint16 multiplier);
// The value as "%.1f" (decimals 1) or "%.2f" (2) writes it, read back.
double roundedTo(double value, int decimals);
// The project's electricity price text as a number; 0 when it is no number.
double electricityPriceFrom(const QString &text);
// The top of the value axis for the largest shown value.
double energyAxisMaximum(double largest, bool annual);

// The channel table from a 0x2025 [0x34, F8, n, n multipliers, n readings]
// reply; nothing for another reply, one without the success mark, or one
// whose content does not hold all 4n bytes.
std::optional<QList<EnergyChannelEntry>> decodeEnergyChannelTable(const BusReply &reply);
// The records of a 0x2025 [0x30 daily or 0x32 annual, channel - 1, F8, 4 bytes,
// n, n x 7-byte records] reply for that channel and view; nothing for another
// reply. Only the records that lie wholly inside the content are read.
std::optional<QList<EnergyRecord>> decodeEnergyRecords(const BusReply &reply, int channel, bool annual);

struct EnergyChart
{
    QStringList categories;  // one per bar, oldest first
    QList<double> values;    // kWh, or the price in the price view
    double axisMaximum = 0;
};

// The bars of the 30 days up to `today` (the last one today's reading from the
// table) or of the 12 months up to today's month; nothing unless the table
// and the records hold something and the channel lies in the table.
std::optional<EnergyChart> energyChart(const QList<EnergyChannelEntry> &table, const QList<EnergyRecord> &records,
                                       int channel, bool annual, bool priceView, double price, const QDate &today);
