/*
 * Turns a schedule record into the texts and picture paths shown for it and keeps no state. Both
 * time texts take their minutes from scheduleMinutes and share one formatter, and the repeat text
 * is put together from the set bits of the weekday mask.
 */
#include "tiles/lighting_climate/scheduletext.h"

#include "core/schedulecommands.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ScheduleText", text);
}

QString clock(int minutes)
{
    // Hours are not wrapped at 24: 90 gives "01:30", 1500 gives "25:00".
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

} // namespace

QString scheduleRepeatText(quint8 weekdays)
{
    static const char *const names[7] = {QT_TRANSLATE_NOOP("ScheduleText", "Sun;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Mon;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Tues;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Wed;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Thur;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Fri;"),
                                         QT_TRANSLATE_NOOP("ScheduleText", "Sat;")};
    QString days;
    for (int bit = 0; bit < 7; ++bit) {
        // Bit 0 is Sunday, so 0x03 gives "Sun;Mon;" and 0 leaves the list empty; bit 7 is ignored.
        if (weekdays & (1u << bit))
            days += tr(names[bit]);
    }
    return tr("Repeat:%1").arg(days);
}

QString scheduleClockText(const schedule &record)
{
    return clock(scheduleMinutes(record));
}

QString lightScheduleTimeText(const schedule &record)
{
    const QString time = clock(scheduleMinutes(record));
    // Any byte 6 other than 2 or 3 reads as "At Point"; the default case below ignores it.
    const char *offset = record[6] == 2 ? "Before" : record[6] == 3 ? "After" : "At Point";
    switch (record[5]) {
    case 2:
        return QStringLiteral("Sunrise %1 %2").arg(QLatin1String(offset), time);
    case 3:
        return QStringLiteral("Sunset %1 %2").arg(QLatin1String(offset), time);
    default:
        return QStringLiteral("Time At Point %1").arg(time);
    }
}

QString scheduleSwitchPicture(bool on)
{
    return on ? QStringLiteral(":/myImages/png/icon_checkbox_on.png")
              : QStringLiteral(":/myImages/png/icon_checkbox_off.png");
}
