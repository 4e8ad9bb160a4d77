/*
 * Turns a meter's clock and monthly figures into what a chart of the past months needs.
 * decodeMeterClockReply passes the month and day on unchecked, so they should go through
 * meterDateOr before monthsBack counts from them; shortMonthName then labels the numbers. The
 * functions keep no state.
 */
#include "core/meterhistory.h"

#include "core/busreply.h"
#include "core/opcodes.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

std::optional<MeterClock> decodeMeterClockReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::MeterReadingReply || reply.contentByte(0) != 0xF8)
        return std::nullopt;
    MeterClock clock;
    // The meter sends the year less 2000, so 24 becomes 2024.
    clock.year = reply.contentByte(1) + 2000;
    clock.month = reply.contentByte(2);
    clock.day = reply.contentByte(3);
    clock.hour = reply.contentByte(4);
    clock.minute = reply.contentByte(5);
    clock.second = reply.contentByte(6);
    return clock;
}

bool isPossibleMeterDate(int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QDate meterDateOr(int year, int month, int day, const QDate &today)
{
    // The whole date is replaced, the year included, not just the impossible part.
    if (!isPossibleMeterDate(month, day))
        return today;
    // 31 February and the like: the day is cut to the month's last.
    const QDate first(year, month, 1);
    // The first of the month is a valid date to ask for the month's length: day 31 in February
    // 2024 becomes 29.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QVector<int> monthsBack(int currentMonth, int count)
{
    QVector<int> months;
    int g = currentMonth;
    for (int k = 0; k < count; ++k) {
        months << g;
        // January is followed by December; 0 or less wraps to 12 as well.
        g = g <= 1 ? 12 : g - 1;
    }
    return months;
}

QString shortMonthName(int month)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("MeterHistory", "Jan"), QT_TRANSLATE_NOOP("MeterHistory", "Feb"),
        QT_TRANSLATE_NOOP("MeterHistory", "Mar"), QT_TRANSLATE_NOOP("MeterHistory", "Apr"),
        QT_TRANSLATE_NOOP("MeterHistory", "May"), QT_TRANSLATE_NOOP("MeterHistory", "Jun"),
        QT_TRANSLATE_NOOP("MeterHistory", "Jul"), QT_TRANSLATE_NOOP("MeterHistory", "Aug"),
        QT_TRANSLATE_NOOP("MeterHistory", "Sep"), QT_TRANSLATE_NOOP("MeterHistory", "Oct"),
        QT_TRANSLATE_NOOP("MeterHistory", "Nov"), QT_TRANSLATE_NOOP("MeterHistory", "Dec"),
    };
    // Keeps the index within the twelve names for any number: 0 and 13 both give 11.
    const int index = month >= 1 && month <= 11 ? month - 1 : 11;
    return QCoreApplication::translate("MeterHistory", names[index]);
}

double meterChartTop(double largest)
{
    // A negative largest value counts as 0 and gives the smallest axis, 200.
    const double h = std::max(largest, 0.0);
    double top = 200;
    double limit = 160;
    if (h > 200) {
        const double step = h > 5000 ? 5000 : h > 1000 ? 1000 : h > 500 ? 500 : 200;
        // The multiple is strictly above h, so 400 gives 600 and not 400. For 450 the top is 600
        // and the limit 480, so it stays 600; 500 exceeds that limit and gives 720.
        top = (std::floor(h / step) + 1) * step;
        limit = 0.8 * top;
    }
    // On the smallest axis the limit is 160, so 170 gives 240.
    return h > limit ? 1.2 * top : top;
}
