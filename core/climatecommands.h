#pragma once

// Command senders for air conditioners (own protocol or a panel's universal
// switches), floor heatings, their schedules and temperature sensors.
// AC index: the air conditioner's channel less one. Floor-heating index: its
// channel less one; 0 or less selects the form without an index byte.
// Mode: 0 cool, 1 heat, 2 fan, 3 auto, 4 dry. Fan speed: 0 auto, 1 high, 2 medium, 3 low.
//
// The decoders at the end read the replies that tell a device's state. Each
// takes one packet and the device's channel (from 1), whose index and form the
// reply must carry, and gives the state only when the packet is that reply in
// its own form: length, success mark and index (the caller checks the source).

#include "core/airconditionerrecord.h"

#include <QtGlobal>

#include <optional>

struct BusReply;

void readTemperatureUnit(int subnet, int device);
void readAcFunction(int subnet, int device, int acIndex);
void readAcFunctionNoChannel(int subnet, int device);
void readAcLimits(int subnet, int device, int acIndex);
void readAcLimitsNoChannel(int subnet, int device);
void readAcStatus(int subnet, int device, int acIndex);
void readAcStatusNoChannel(int subnet, int device);
void setAcStatus(int subnet, int device, int acIndex, const AirConditionerRecord &record);
void setAcStatusNoChannel(int subnet, int device, const AirConditionerRecord &record);
void readTemperatureSensor(int subnet, int device);

// Universal-switch events (switch number, 0xFF) for AC index 0 or 1; switch 0
// for any combination outside the switch table.
void sendAcPowerSwitch(int subnet, int device, int acIndex, int on);
void sendAcModeSwitch(int subnet, int device, int acIndex, int mode);
void sendAcFanSwitch(int subnet, int device, int acIndex, int mode, int speed);
void sendAcTemperatureSwitch(int subnet, int device, int acIndex, int mode, int temperature);

void readFloorHeatFunction(int subnet, int device, int fhIndex);
void readFloorHeatStatus(int subnet, int device, int fhIndex);
void setFloorHeatPower(int subnet, int device, int fhIndex, int power);
void setFloorHeatTemperature(int subnet, int device, int fhIndex, int temperature);

// Schedule pages (from 0) of an AC or floor heating (index a, page b).
void readAcSchedule(int subnet, int device, int a, int b);
void readFloorHeatSchedule(int subnet, int device, int a, int b);
// content: 0x29 (AC) or 0x2B (floor heating), 0x00, 0x01, 0x01, index, schedule bytes 3..11.
void writeAcSchedule(int subnet, int device, const quint8 *content, int n);
void writeFloorHeatSchedule(int subnet, int device, const quint8 *content, int n);

// The temperature unit of readTemperatureUnit's reply: 0 Celsius, else Fahrenheit.
std::optional<int> decodeTemperatureUnitReply(const BusReply &reply);

// The fan speeds (auto, high, medium, low) and modes (cool, heat, fan, auto,
// dry) an air conditioner supports, non-zero meaning supported. The channel
// form (channel above 1) gives every flag; the plain form of channel 1 lists
// only the supported codes (`listed`), so a zero there says nothing.
struct AcFunctionState
{
    bool listed = false;
    int fans[4] = {};
    int modes[5] = {};
};
std::optional<AcFunctionState> decodeAcFunctionReply(const BusReply &reply, int channel);

// Low and high set-temperature limits of cool, heat and auto, in turn.
struct AcLimitsState
{
    int low[3] = {};
    int high[3] = {};
};
std::optional<AcLimitsState> decodeAcLimitsReply(const BusReply &reply, int channel);

// An air conditioner's state from readAcStatus's or setAcStatus's reply.
struct AcState
{
    int status = 0;
    int coolTemperature = 0;
    int mode = 0;
    int speed = 0;
    int roomTemperature = 0;
    int heatTemperature = 0;
    int autoTemperature = 0;
    int dryTemperature = 0;
};
std::optional<AcState> decodeAcStateReply(const BusReply &reply, int channel);

// The first temperature of readTemperatureSensor's reply (signed, as sent).
std::optional<int> decodeTemperatureSensorReply(const BusReply &reply);

// A floor heating's set-temperature limits (readFloorHeatFunction's reply).
struct FloorHeatLimits
{
    int low = 0;
    int high = 0;
};
std::optional<FloorHeatLimits> decodeFloorHeatLimitsReply(const BusReply &reply, int channel);

// A floor heating's state (readFloorHeatStatus's reply). The set temperature
// is that of the reported heating mode; none for a mode outside 1 to 4.
struct FloorHeatState
{
    int temperatureUnit = 0;
    int roomTemperature = 0;
    int status = 0;
    int mode = 0;
    std::optional<int> setTemperature;
};
std::optional<FloorHeatState> decodeFloorHeatStateReply(const BusReply &reply, int channel);

// The one setting a floor heating acknowledges (setFloorHeatPower's or
// setFloorHeatTemperature's reply).
struct FloorHeatSetting
{
    enum Kind { Power, Temperature };
    Kind kind = Power;
    int value = 0;
};
std::optional<FloorHeatSetting> decodeFloorHeatSetReply(const BusReply &reply, int channel);
