/*
 * Turns the bus replies about a device's energy into the bars of a chart. The channel table gives
 * a channel its multiplier and today's reading, the records give dated readings, and energyChart
 * joins the two: it scales readings to kWh, prices them if asked, puts them in their day or month
 * and picks the axis top. A record carries no multiplier of its own, so both replies must be
 * decoded before a chart can be made.
 */
#include "core/energyconsumption.h"

#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/opcodes.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

constexpr quint8 kChannelTable = 0x34;
constexpr quint8 kDaily = 0x30;
constexpr quint8 kAnnual = 0x32;
constexpr quint8 kSuccess = 0xF8;
constexpr int kRecordSize = 7;
constexpr int kRecordsStart = 8;
constexpr int kDays = 30;
constexpr int kMonths = 12;

// The content bytes the packet really holds: its length field, cut to the
// bytes before the CRC.
int heldContent(const BusReply &reply)
{
    // A packet of 60 bytes whose length field says 40 holds 60 - 25 - 2 = 33 content bytes. A
    // result below 0 counts as no content.
    const qint64 inFrame = reply.size - 25 - 2;
    return int(std::max<qint64>(0, std::min<qint64>(reply.contentLength, inFrame)));
}

quint16 word(const BusReply &reply, int k)
{
    return quint16(reply.contentByte(k) << 8 | reply.contentByte(k + 1));
}

QDate localDate(quint32 time)
{
    // The date is taken in the system's time zone, so the `today` given to energyChart must be a
    // local date as well, or records near midnight land on the wrong day.
    return QDateTime::fromSecsSinceEpoch(qint64(time)).date();
}

bool sameMonth(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace

double energyKwh(quint16 reading, quint16 multiplier)
{
    // 65535 x 65535 fits 32 unsigned bits, not a signed int.
    return double(quint32(reading) * quint32(multiplier)) / 60000.0;
}

double roundedTo(double value, int decimals)
{
    return decimalRounded(value, decimals == 1 ? 1 : 2);
}

double electricityPriceFrom(const QString &text)
{
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(price) ? price : 0.0;
}

double energyAxisMaximum(double largest, bool annual)
{
    const double step = annual ? 200 : 20;
    // The top is the next multiple of a step that grows with the value, strictly above it: a daily
    // 45 gives (2 + 1) x 20 = 60.
    double top = step;
    if (largest > top) {
        if (largest > 5000)
            top = (std::trunc(largest / 5000) + 1) * 5000;
        else if (largest > 1000)
            top = (std::trunc(largest / 1000) + 1) * 1000;
        else if (largest >= 500)
            top = (std::trunc(largest / 500) + 1) * 500;
        else
            top = (std::trunc(largest / step) + 1) * step;
    }
    // A bar above four fifths of the axis gets more headroom: a daily 50 first gives 60, and as 50
    // is above 48 the top becomes 72.
    if (largest > 0.8 * top)
        top *= 1.2;
    return top;
}

std::optional<QList<EnergyChannelEntry>> decodeEnergyChannelTable(const BusReply &reply)
{
    if (reply.opcode != Opcode::SettingsReply || reply.contentByte(0) != kChannelTable
        || reply.contentByte(1) != kSuccess)
        return std::nullopt;
    const int n = reply.contentByte(2);
    // A table cut short would give its last channels a multiplier of 0.
    if (heldContent(reply) < 3 + 4 * n)
        return std::nullopt;
    QList<EnergyChannelEntry> table;
    // All multipliers come first and then all readings, so a channel's two words lie 2n bytes
    // apart: with n = 3 the first channel reads bytes 3 and 9.
    for (int i = 0; i < n; ++i)
        table << EnergyChannelEntry{word(reply, 3 + 2 * i), word(reply, 3 + 2 * n + 2 * i)};
    return table;
}

std::optional<QList<EnergyRecord>> decodeEnergyRecords(const BusReply &reply, int channel, bool annual)
{
    // A late reply of the other view must not be drawn as this one's bars.
    if (reply.opcode != Opcode::SettingsReply || reply.contentByte(0) != (annual ? kAnnual : kDaily)
        || reply.contentByte(1) != quint8(channel - 1) || reply.contentByte(2) != kSuccess)
        return std::nullopt;
    const int held = heldContent(reply);
    // The count byte is cut to the records that fit. With 50 bytes held, (50 - 8) / 7 = 6 records
    // are read even if the count says 10.
    const int n = std::min<int>(reply.contentByte(7), std::max(0, (held - kRecordsStart) / kRecordSize));
    QList<EnergyRecord> records;
    for (int i = 0; i < n; ++i) {
        const int k = kRecordsStart + kRecordSize * i;
        // The bytes are widened to unsigned before the shift, since a high byte of 128 or more
        // would not fit a signed int.
        const quint32 time = quint32(reply.contentByte(k + 1)) << 24 | quint32(reply.contentByte(k + 2)) << 16
            | quint32(reply.contentByte(k + 3)) << 8 | quint32(reply.contentByte(k + 4));
        records << EnergyRecord{reply.contentByte(k), time, word(reply, k + 5)};
    }
    return records;
}

std::optional<EnergyChart> energyChart(const QList<EnergyChannelEntry> &table, const QList<EnergyRecord> &records,
                                       int channel, bool annual, bool priceView, double price, const QDate &today)
{
    if (table.isEmpty() || records.isEmpty() || channel < 1 || channel > table.size())
        return std::nullopt;
    const quint16 multiplier = table.at(channel - 1).multiplier;
    const quint16 todayReading = table.at(channel - 1).today;

    // The price is taken from the rounded kWh and rounded again, so it agrees with the kWh view:
    // 1.234 kWh at 3 becomes 1.23 and then 3.69.
    const auto shown = [priceView, price](double kwh, int decimals) {
        const double value = roundedTo(kwh, decimals);
        return priceView ? roundedTo(value * price, decimals) : value;
    };
    // Both windows include the current period, hence the minus one. For 15 March 2024 the annual
    // window starts on 1 April 2023.
    const QDate first = annual ? QDate(today.year(), today.month(), 1).addMonths(-(kMonths - 1))
                               : today.addDays(-(kDays - 1));
    const auto inWindow = [&](const QDate &date) {
        if (annual)
            return date >= first && (date.year() < today.year()
                                     || (date.year() == today.year() && date.month() <= today.month()));
        return date >= first && date <= today;
    };

    // The axis is taken from the values as the bars show them: rounded to one
    // decimal first, a price view's bar could stand above its top.
    double largest = 0;
    for (const EnergyRecord &record : records) {
        if (inWindow(localDate(record.time)))
            largest = std::max(largest, shown(energyKwh(record.reading, multiplier), 2));
    }
    // Today's daily bar comes from the table; the axis must reach it too.
    if (!annual)
        largest = std::max(largest, shown(energyKwh(todayReading, multiplier), 2));

    EnergyChart chart;
    chart.axisMaximum = energyAxisMaximum(largest, annual);
    // If several records fall on one day or month, the first in the list wins; they are not added
    // up. A period without a record gets 0.
    const auto firstMatch = [&](const std::function<bool(const QDate &)> &matches) {
        for (const EnergyRecord &record : records) {
            if (matches(localDate(record.time)))
                return shown(energyKwh(record.reading, multiplier), 2);
        }
        return 0.0;
    };
    if (annual) {
        for (int i = 0; i < kMonths; ++i) {
            const QDate month = first.addMonths(i);
            chart.categories << QStringLiteral("%1/%2").arg(month.year()).arg(month.month());
            chart.values << firstMatch([&month](const QDate &date) { return sameMonth(date, month); });
        }
        return chart;
    }
    // Marks that the change of month has been labelled: the first day of the next month reads like
    // "3/1", the other bars show the day alone.
    bool monthNamed = false;
    for (int i = 0; i < kDays; ++i) {
        const QDate day = first.addDays(i);
        if (!monthNamed && day.month() != first.month()) {
            monthNamed = true;
            chart.categories << QStringLiteral("%1/%2").arg(day.month()).arg(day.day());
        } else {
            chart.categories << QString::number(day.day());
        }
        if (i == kDays - 1)
            chart.values << shown(energyKwh(todayReading, multiplier), 2);
        else
            chart.values << firstMatch([&day](const QDate &date) { return date == day; });
    }
    return chart;
}
