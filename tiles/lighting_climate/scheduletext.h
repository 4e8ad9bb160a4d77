#pragma once

// The texts and pictures the schedule tiles and dialogs show for a schedule record.

#include "core/schedule.h"

#include <QString>

// "Repeat:" and the names of the days of the weekday mask, Sunday first ("Sun;Mon;").
QString scheduleRepeatText(quint8 weekdays);
// The minutes of the record as "%02d:%02d".
QString scheduleClockText(const schedule &record);
// A light's time point: "Sunrise Before 01:30", "Time At Point 20:30" ...
QString lightScheduleTimeText(const schedule &record);
// The on/off picture.
QString scheduleSwitchPicture(bool on);
