/*
 * Translates stored device states into lists of closures, each of which makes one send call when
 * the replay reaches it. Nothing goes out while the lists are built. The closures hold copies of
 * the values they need, so the records may be gone by the time they run. The order within a list
 * is the order on the bus.
 */
#include "moods/moodsteps.h"

#include "core/climatecommands.h"
#include "core/lightcommands.h"
#include "core/moodcommands.h"

namespace {

// Modes that carry a set temperature; any other mode ends the list after the mode switch.
constexpr int kCool = 0;
constexpr int kHeat = 1;
constexpr int kAuto = 3;

MoodStep pause()
{
    return MoodStep{};
}

MoodStep level(int subnet, int device, int channel, int value)
{
    return MoodStep{[=] { setChannelLevel(subnet, device, channel, value); }};
}

} // namespace

QList<MoodStep> lightSteps(const LightRecord &l)
{
    switch (l.light_type) {
    case LightTypeOnOff:
    case LightTypeDimmer:
        return {level(l.subnet_id[0], l.device_id[0], l.channel[0], l.brightness[0])};
    case LightTypeMultiChannel: {
        QList<MoodStep> steps;
        for (int slot = 0; slot < 3; ++slot)
            steps << level(l.subnet_id[slot], l.device_id[slot], l.channel[slot], l.brightness[slot]);
        // Without a full fourth address the turn becomes a pause, so this kind takes four steps
        // either way.
        steps << (hasWhiteChannel(l) ? level(l.subnet_id[3], l.device_id[3], l.channel[3], l.brightness[3]) : pause());
        return steps;
    }
    case LightTypeColor:
        return {MoodStep{[l] {
            setColorLight(l.subnet_id[0], l.device_id[0], l.channel[0], l.brightness[0], l.brightness[1],
                          l.brightness[2]);
        }}};
    case LightTypeScene: {
        // A stored level of 0 means off, which is sent as scene 0 instead of the light's own.
        const int scene = l.brightness[0] > 0 ? l.us_id : 0;
        return {MoodStep{[l, scene] { callScene(l.subnet_id[0], l.device_id[0], l.channel[0], scene); }}};
    }
    case LightTypeTunableWhite:
        // Two steps on one address: channel 5 gets the level and channel 105 the second value.
        return {level(l.subnet_id[0], l.device_id[0], l.channel[0], l.brightness[0]),
                level(l.subnet_id[0], l.device_id[0], l.channel[0] + 100, l.brightness[1])};
    default:
        return {pause()};
    }
}

QList<MoodStep> airConditionerSteps(const AirConditionerRecord &ac)
{
    const int subnet = ac.subnet_id;
    const int device = ac.device_id;
    // Type 0 packs the whole state into one command. Channel 1 or lower goes without a unit
    // number; channel 3 is sent as unit 2.
    if (ac.air_conditioner_type == 0) {
        if (ac.channel > 1)
            return {MoodStep{[=] { setAcStatus(subnet, device, ac.channel - 1, ac); }}};
        return {MoodStep{[=] { setAcStatusNoChannel(subnet, device, ac); }}};
    }
    // Channels are stored from 1 and sent from 0.
    const int index = ac.channel - 1;
    QList<MoodStep> steps{MoodStep{[=] { sendAcPowerSwitch(subnet, device, index, ac.status); }}};
    // Only power is sent to a unit that is off, so its mode and temperature stay untouched.
    if (ac.status <= 0)
        return steps;
    steps << MoodStep{[=] { sendAcModeSwitch(subnet, device, index, ac.mode); }};
    // The record holds a temperature for each of the three modes, and the current mode picks which
    // one is sent.
    int temperature = 0;
    if (ac.mode == kCool)
        temperature = ac.current_cool_temperature;
    else if (ac.mode == kHeat)
        temperature = ac.current_heat_temperature;
    else if (ac.mode == kAuto)
        temperature = ac.current_auto_temperature;
    else
        return steps;  // fan and dry take no speed or temperature
    steps << MoodStep{[=] { sendAcFanSwitch(subnet, device, index, ac.mode, ac.speed); }};
    steps << MoodStep{[=] { sendAcTemperatureSwitch(subnet, device, index, ac.mode, temperature); }};
    return steps;
}

QList<MoodStep> floorHeatSteps(const AirConditionerRecord &h)
{
    const int subnet = h.subnet_id;
    const int device = h.device_id;
    // Counted from 0 on the bus, as for the air conditioners.
    const int index = h.channel - 1;
    const int status = h.status;
    const int temperature = h.current_temperature;
    return {MoodStep{[=] { setFloorHeatPower(subnet, device, index, status); }},
            MoodStep{[=] { setFloorHeatTemperature(subnet, device, index, temperature); }}};
}

MoodStep diyStep(const MoodCommand &command)
{
    // Checked while planning, so a command without a frame isn't counted as sent by the replay.
    if (!diyCommandFrame(command))
        return pause();
    return MoodStep{[command] { sendDiyCommand(command); }};
}
