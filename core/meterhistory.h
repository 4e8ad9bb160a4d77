#pragma once

// What the meter tiles share in showing a year of monthly figures: the
// meter's clock and the check of its date, the months counted back from the
// meter's month, their short names and the top of the chart's value axis.

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

struct BusReply;

// A meter's clock as it sent it; the month and day are not checked.
struct MeterClock
{
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// The clock of 0xDA01 [F8, year - 2000, month, day, hour, minute, second]
// (energy and water meters); fields beyond a short reply's content read as 0.
std::optional<MeterClock> decodeMeterClockReply(const BusReply &reply);

// Whether a meter's month and day can be a date at all (1..12 and 1..31).
bool isPossibleMeterDate(int month, int day);

// The meter's date when possible, else the computer's (`today`); the caller
// tells the user which meter sent what.
QDate meterDateOr(int year, int month, int day, const QDate &today);

// count month numbers from currentMonth backwards: 2 gives 2, 1, 12, 11 ...
QVector<int> monthsBack(int currentMonth, int count = 12);

// "Jan" .. "Nov" for 1..11, "Dec" for any other number; translated.
QString shortMonthName(int month);

// The top of the value axis for bars whose largest value is `largest`: 200,
// or the next multiple of 200, 500, 1000 or 5000 above it; 1.2 times that
// when the largest bar would reach above four fifths of it.
double meterChartTop(double largest);
