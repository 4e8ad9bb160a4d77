#pragma once

// The bus commands a mood's replay sends, one step each, built from the
// mood's stored states and commands. A step without a send is a pause only:
// the kinds of device that take no command still hold their place in the
// replay's pace.

#include "core/airconditionerrecord.h"
#include "core/lightrecord.h"
#include "core/moodcommand.h"

#include <QList>

#include <functional>

struct MoodStep
{
    std::function<void()> send;  // empty: nothing goes out
};

// A light by its kind: a level per channel (a multi-channel light's fourth
// channel only with a full address, its turn kept either way), a colour
// light's three levels, a scene, a tunable white light's level and colour
// temperature (on channel + 100); one pause for the kinds without traffic.
QList<MoodStep> lightSteps(const LightRecord &light);
// An air conditioner: its own protocol in one command (with the unit number
// first above channel 1), or the universal switches of power, mode, and for
// cool, heat and auto the fan speed and temperature; off ends after power.
QList<MoodStep> airConditionerSteps(const AirConditionerRecord &ac);
// A floor heating: power, then the set temperature.
QList<MoodStep> floorHeatSteps(const AirConditionerRecord &heating);
// A custom command by its type; a pause for a type that sends nothing.
MoodStep diyStep(const MoodCommand &command);
