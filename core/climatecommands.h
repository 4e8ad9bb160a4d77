#pragma once

// Command senders for air conditioners (own protocol or a panel's universal
// switches), floor heatings, their schedules and temperature sensors.
// AC index: the air conditioner's channel less one. Floor-heating index: its
// channel less one; 0 or less selects the form without an index byte.
// Mode: 0 cool, 1 heat, 2 fan, 3 auto, 4 dry. Fan speed: 0 auto, 1 high, 2 medium, 3 low.

#include "core/airconditionerrecord.h"

#include <QtGlobal>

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
