/*
 * Builds the content bytes of climate commands and turns device replies back into plain state
 * structs. The senders pick the form the device expects, with or without an index byte, or a
 * universal switch number, and pass the bytes to sendBusCommand without waiting for an answer. The
 * decoders work on one packet at a time: they check the opcode, then the length and leading marks
 * that identify a form, and return nullopt when nothing fits. Most of them set `first` to the
 * content byte where the fields begin, so that one block of reads serves several forms. Nothing is
 * remembered between a command and its reply.
 */
#include "core/climatecommands.h"

#include "core/buscommand.h"
#include "core/busreply.h"
#include "core/opcodes.h"

#include <algorithm>

namespace {

// The mark's place depends on the reply: byte 0 in the air-conditioner channel form, but byte 1,
// after the index, in the indexed floor-heating limits.
constexpr quint8 kSuccess = 0xF8;
// Floor-heating settings: sub-command 0x14 power, 0x18 temperature; 0x23 opens
// the indexed form.
constexpr quint8 kPowerSetting = 0x14;
constexpr quint8 kTemperatureSetting = 0x18;
// Leads the command as well as its acknowledgement, where decodeFloorHeatSetReply looks for it in
// byte 0.
constexpr quint8 kIndexedSetting = 0x23;

// These values are also the indexes of AcFunctionState::modes, and decodeAcFunctionReply uses Dry
// as the highest valid code, so Dry has to stay last.
enum AcMode { Cool = 0, Heat = 1, Fan = 2, Auto = 3, Dry = 4 };

// Switch numbers of AC index 0; index 1 adds 100 (in 8 bits); 0 when outside the table.
int universalSwitch(int acIndex, int switchForIndex0)
{
    // Zero is refused before the offset is added; otherwise an unknown switch at index 1 would
    // become 100.
    if (switchForIndex0 == 0 || (acIndex != 0 && acIndex != 1))
        return 0;
    // Power on is 11 for index 0 and 111 for index 1.
    return (switchForIndex0 + acIndex * 100) & 0xFF;
}

void sendSwitch(int subnet, int device, int switchNumber)
{
    sendBusCommand(subnet, device, Opcode::UniversalSwitch, {switchNumber, 0xFF});
}

void sendWithOptionalIndex(int subnet, int device, quint16 opcode, int index)
{
    // Index 0, the first heating, is sent as empty content and not as a zero byte.
    if (index > 0)
        sendBusCommand(subnet, device, opcode, {index});
    else
        sendBusCommand(subnet, device, opcode, {});
}

// The index byte a reply of the device's channel carries.
quint8 indexOf(int channel)
{
    // Channel 1 gives 0 and channel 2 gives 1, narrowed to a byte to compare with the content.
    return quint8(channel - 1);
}

// The channel form: success mark, the channel's index, then the fields.
bool isChannelForm(const BusReply &reply, int channel, int length)
{
    // contentByte gives 0 beyond the content, so testing the bytes before the length cannot read
    // too far. The exact length keeps this form apart from the plain ones.
    return reply.contentByte(0) == kSuccess && reply.contentByte(1) == indexOf(channel)
        && reply.contentLength == length;
}

void sendFloorHeatSetting(int subnet, int device, int fhIndex, int setting, int value)
{
    // Setting 22 degrees sends 0x23, 0x18, 22 in the indexed form and 0x18, 22, 0, 0, 1 in the
    // plain one.
    if (fhIndex > 0)
        sendBusCommand(subnet, device, Opcode::SetFloorHeat, {kIndexedSetting, setting, value});
    else
        sendBusCommand(subnet, device, Opcode::SetFloorHeat, {setting, value, 0, 0, 1});
}

} // namespace

void readTemperatureUnit(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadTemperatureUnit, {});
}

// The index byte goes out even when it is 0, so the first air conditioner can be asked in two
// ways: here, or with empty content through the NoChannel variant.
void readAcFunction(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcFunction, {acIndex});
}

void readAcFunctionNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcFunction, {});
}

void readAcLimits(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcLimits, {acIndex});
}

void readAcLimitsNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcLimits, {});
}

void readAcStatus(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcStatus, {acIndex});
}

void readAcStatusNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcStatus, {});
}

void setAcStatus(int subnet, int device, int acIndex, const AirConditionerRecord &record)
{
    // Mode and speed share one byte, mode in the high four bits: heat (1) at medium (2) is 18, or
    // 0x12. The speed must stay within 0 to 15 or it would carry into the mode. The order of the
    // later fields is not that of the reply, which has the room temperature among them, so offsets
    // cannot be taken over from decodeAcStateReply.
    sendBusCommand(subnet, device, Opcode::SetAcStatus,
                   {acIndex, record.status, record.current_cool_temperature, record.mode * 16 + record.speed, 1,
                    record.current_heat_temperature, record.current_auto_temperature,
                    record.current_dry_temperature, 0});
}

void setAcStatusNoChannel(int subnet, int device, const AirConditionerRecord &record)
{
    // The same fields as in setAcStatus, each one byte earlier because the index is left out.
    sendBusCommand(subnet, device, Opcode::SetAcStatus,
                   {record.status, record.current_cool_temperature, record.mode * 16 + record.speed, 1,
                    record.current_heat_temperature, record.current_auto_temperature,
                    record.current_dry_temperature, 0});
}

void readTemperatureSensor(int subnet, int device)
{
    // decodeTemperatureSensorReply accepts only a reply whose first byte is 0 as well.
    sendBusCommand(subnet, device, Opcode::ReadTemperatureSensor, {0});
}

void sendAcPowerSwitch(int subnet, int device, int acIndex, int on)
{
    sendSwitch(subnet, device, universalSwitch(acIndex, on > 0 ? 11 : 10));
}

void sendAcModeSwitch(int subnet, int device, int acIndex, int mode)
{
    // Stays 0 for an unknown mode, which universalSwitch passes on as 0 for either index.
    int number = 0;
    switch (mode) {
    case Cool: number = 12; break;
    case Heat: number = 32; break;
    case Fan: number = 31; break;
    case Auto: number = 52; break;
    case Dry: number = 51; break;
    default: break;
    }
    sendSwitch(subnet, device, universalSwitch(acIndex, number));
}

void sendAcFanSwitch(int subnet, int device, int acIndex, int mode, int speed)
{
    // Auto speed is the highest number of its mode's block, low the lowest.
    int autoSwitch = 0;
    // Fan and dry have no speed switches and leave the number at 0.
    if (mode == Cool)
        autoSwitch = 16;
    else if (mode == Heat)
        autoSwitch = 36;
    else if (mode == Auto)
        autoSwitch = 56;
    // For cool, speeds 0 to 3 give 16, 15, 14 and 13. The range check matters because speed 4
    // would give 12, the switch that selects cool mode; heat and auto have their mode switch just
    // below the block too.
    const bool known = autoSwitch != 0 && speed >= 0 && speed <= 3;
    sendSwitch(subnet, device, universalSwitch(acIndex, known ? autoSwitch - speed : 0));
}

void sendAcTemperatureSwitch(int subnet, int device, int acIndex, int mode, int temperature)
{
    // -1 stands for a mode without temperature switches, since 0 is the real offset of cool.
    int offset = -1;
    if (mode == Cool)
        offset = 0;
    else if (mode == Heat)
        offset = 20;
    else if (mode == Auto)
        offset = 40;
    const bool known = offset >= 0 && (acIndex == 0 || acIndex == 1);
    // The temperature itself is part of the switch number: heat at 22 for index 1 is 22 + 20 + 100
    // = 142. It is not range-checked here, so the caller must pass a sensible one.
    sendSwitch(subnet, device, known ? (temperature + offset + acIndex * 100) & 0xFF : 0);
}

void readFloorHeatFunction(int subnet, int device, int fhIndex)
{
    sendWithOptionalIndex(subnet, device, Opcode::ReadFloorHeatFunction, fhIndex);
}

void readFloorHeatStatus(int subnet, int device, int fhIndex)
{
    sendWithOptionalIndex(subnet, device, Opcode::ReadFloorHeatStatus, fhIndex);
}

void setFloorHeatPower(int subnet, int device, int fhIndex, int power)
{
    sendFloorHeatSetting(subnet, device, fhIndex, kPowerSetting, power);
}

void setFloorHeatTemperature(int subnet, int device, int fhIndex, int temperature)
{
    sendFloorHeatSetting(subnet, device, fhIndex, kTemperatureSetting, temperature);
}

void readAcSchedule(int subnet, int device, int a, int b)
{
    // Both kinds of schedule share one opcode, for reading and writing; the first content byte
    // tells them apart, 0x28 here and 0x2A for floor heating.
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x28, a, b});
}

void readFloorHeatSchedule(int subnet, int device, int a, int b)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x2A, a, b});
}

void writeAcSchedule(int subnet, int device, const quint8 *content, int n)
{
    // The length is cut to 8 bits, so 256 would send no content. `content` must hold at least that
    // many bytes.
    sendBusCommand(subnet, device, Opcode::SettingsQuery, content, n & 0xFF);
}

void writeFloorHeatSchedule(int subnet, int device, const quint8 *content, int n)
{
    // One path serves both, because the caller has already put the kind into the first content
    // byte.
    writeAcSchedule(subnet, device, content, n);
}

// The length has to be checked, as contentByte gives 0 for a missing byte and that would read as
// Celsius.
std::optional<int> decodeTemperatureUnitReply(const BusReply &reply)
{
    // An empty reply carries no unit.
    if (reply.opcode != Opcode::TemperatureUnitReply || reply.contentLength < 1)
        return std::nullopt;
    return reply.contentByte(0);
}

std::optional<AcFunctionState> decodeAcFunctionReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::AcFunctionReply)
        return std::nullopt;
    AcFunctionState state;
    if (channel > 1) {
        if (!isChannelForm(reply, channel, 12))
            return std::nullopt;
        // Bytes 2 to 5 are the fan flags and 6 to 10 the mode flags, copied as sent.
        for (int i = 0; i < 4; ++i)
            state.fans[i] = reply.contentByte(2 + i);
        for (int i = 0; i < 5; ++i)
            state.modes[i] = reply.contentByte(6 + i);
        return state;
    }
    if (channel != 1 || reply.contentLength != 11)
        return std::nullopt;
    // Counted lists of the supported codes: fan speeds from byte 1 (room for
    // four), modes from byte 6 (room for five).
    state.listed = true;
    // The count comes from the device, so it is capped at the four places; a larger one would run
    // into the mode count in byte 5. Bytes 2, 0, 3 mark auto and low as supported.
    for (int i = 0; i < std::min<int>(reply.contentByte(0), 4); ++i) {
        const int code = reply.contentByte(1 + i);
        if (code <= 3)
            state.fans[code] = 1;
    }
    for (int i = 0; i < std::min<int>(reply.contentByte(5), 5); ++i) {
        // The code becomes an array index, so one above Dry is skipped; a repeated code just sets
        // the same flag again.
        const int code = reply.contentByte(6 + i);
        if (code <= Dry)
            state.modes[code] = 1;
    }
    return state;
}

std::optional<AcLimitsState> decodeAcLimitsReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::AcLimitsReply)
        return std::nullopt;
    int first = 0;
    if (channel > 1) {
        if (!isChannelForm(reply, channel, 10))
            return std::nullopt;
        // Skips the success mark and the index. For channel 2, cool is then in bytes 2 and 3, heat
        // in 4 and 5, auto in 6 and 7.
        first = 2;
    } else if (channel != 1 || reply.contentLength != 9) {
        return std::nullopt;
    }
    AcLimitsState limits;
    for (int i = 0; i < 3; ++i) {
        limits.low[i] = reply.contentByte(first + 2 * i);
        limits.high[i] = reply.contentByte(first + 2 * i + 1);
    }
    return limits;
}

std::optional<AcState> decodeAcStateReply(const BusReply &reply, int channel)
{
    // Stays -1 when no form matches, since 0 is a valid start.
    int first = -1;
    if (reply.opcode == Opcode::AcStatusReply) {
        // The channel form also serves the first air conditioner.
        if (channel < 1)
            return std::nullopt;
        // The two forms differ in length, 12 against 10, so a reply can match only one of them.
        if (isChannelForm(reply, channel, 12))
            first = 2;
        else if (channel == 1 && reply.contentLength == 10)
            first = 0;
    } else if (reply.opcode == Opcode::SetAcStatusReply) {
        if (channel > 1) {
            if (isChannelForm(reply, channel, 12))
                first = 2;
        } else if (channel == 1 && reply.contentByte(0) == kSuccess && reply.contentLength == 11) {
            // The plain acknowledgement has a success mark but no index, so its fields start one
            // byte in.
            first = 1;
        }
    }
    if (first < 0)
        return std::nullopt;
    AcState state;
    state.status = reply.contentByte(first);
    state.coolTemperature = reply.contentByte(first + 1);
    // Undoes the packing of setAcStatus: 0x12 gives mode 1 and speed 2.
    state.mode = reply.contentByte(first + 2) >> 4;
    state.speed = reply.contentByte(first + 2) & 0x0F;
    // Bytes first + 3 and first + 6 are passed over. The last one read, first + 8, lies inside the
    // content in all three forms.
    state.roomTemperature = reply.contentByte(first + 4);
    state.heatTemperature = reply.contentByte(first + 5);
    state.autoTemperature = reply.contentByte(first + 7);
    state.dryTemperature = reply.contentByte(first + 8);
    return state;
}

std::optional<int> decodeTemperatureSensorReply(const BusReply &reply)
{
    if (reply.opcode != Opcode::TemperatureSensorReply || reply.contentLength < 2 || reply.contentByte(0) != 0)
        return std::nullopt;
    // The byte is signed: 0xFB is -5. The length test above matters, because an empty reply would
    // also show 0 as its first byte.
    return qint8(reply.contentByte(1));
}

std::optional<FloorHeatLimits> decodeFloorHeatLimitsReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::FloorHeatFunctionReply)
        return std::nullopt;
    // Here the index comes before the success mark, the reverse of the air-conditioner replies, so
    // isChannelForm does not fit.
    int first = 0;
    if (channel > 1 && reply.contentByte(0) == indexOf(channel) && reply.contentByte(1) == kSuccess
        && reply.contentLength == 6)
        first = 2;
    else if (channel == 1 && reply.contentByte(0) == kSuccess && reply.contentLength == 5)
        first = 1;
    else
        return std::nullopt;
    return FloorHeatLimits{reply.contentByte(first), reply.contentByte(first + 1)};
}

std::optional<FloorHeatState> decodeFloorHeatStateReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::FloorHeatStatusReply || channel < 1)
        return std::nullopt;
    // Channel 1 may answer with its index byte 0 and 9 bytes, or without it and 8.
    int first = 0;
    if (reply.contentByte(0) == indexOf(channel) && reply.contentLength == 9)
        first = 1;
    else if (channel == 1 && reply.contentLength == 8)
        first = 0;
    else
        return std::nullopt;
    // With mode 3 in the plain form the set temperature is byte 0 + 3 + 3 = 6. Mode 4 reads the
    // last byte of either form, which is why the lengths must match exactly.
    FloorHeatState state;
    state.temperatureUnit = reply.contentByte(first);
    state.roomTemperature = reply.contentByte(first + 1);
    state.status = reply.contentByte(first + 2);
    state.mode = reply.contentByte(first + 3);
    // The four set temperatures follow, one per heating mode.
    if (state.mode >= 1 && state.mode <= 4)
        state.setTemperature = reply.contentByte(first + 3 + state.mode);
    return state;
}

std::optional<FloorHeatSetting> decodeFloorHeatSetReply(const BusReply &reply, int channel)
{
    if (reply.opcode != Opcode::SetFloorHeatReply)
        return std::nullopt;
    int first = 0;
    if (channel > 1 && reply.contentByte(0) == kIndexedSetting && reply.contentLength == 3)
        first = 1;
    else if (channel == 1 && reply.contentLength == 2)
        first = 0;
    else
        return std::nullopt;
    // The plain reply 0x18, 22 gives Temperature with value 22.
    const quint8 setting = reply.contentByte(first);
    const int value = reply.contentByte(first + 1);
    if (setting == kPowerSetting)
        return FloorHeatSetting{FloorHeatSetting::Power, value};
    if (setting == kTemperatureSetting)
        return FloorHeatSetting{FloorHeatSetting::Temperature, value};
    // Other setting codes have no Kind to report them as.
    return std::nullopt;
}
