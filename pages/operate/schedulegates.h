#pragma once

// Whether a device's firmware offers the schedules kept in the device: its
// type has a minimum version and its own version is at least that.

#include "core/airconditionerrecord.h"
#include "core/lightrecord.h"

// A scene light never; a multi-channel light when its red, green and blue
// channels (and its white one, when configured) all do; any other light by
// its own channel.
bool lightSupportsSchedule(const LightRecord &light);
// An air conditioner (ScheduleKind AirConditionerSchedule) or floor heating
// (FloorHeatingSchedule).
bool climateSupportsSchedule(const AirConditionerRecord &record, int scheduleKind);
