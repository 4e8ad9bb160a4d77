#pragma once

// Command senders for the security module and its log, sensors, VOQ points,
// health sensors and water managers. The VOQ and water senders named after
// another forward to it with the same target.

#include <QtGlobal>

// Security mode: 0 silent panic, 1 vacation, 2 away, 3 night, 4 panic, 6 disarm.
void readSecurityMode(int subnet, int device, int area);
void setSecurityMode(int subnet, int device, int area, int mode);
void readSensorStatus(int subnet, int device);
// One page of the security panel's log, as a 35-byte LongBusPacket.
void requestSecurityLogs(int subnet, int device, int page, int count);

void readAnalogInput(int subnet, int device);
void readVoqAnalogInput(int subnet, int device);
void readVoqTemperature(int subnet, int device);
void readVoqDryContact(int subnet, int device);
void readVoqRelayStatus(int subnet, int device);

void readHealthSensor(int subnet, int device);

void readWaterTemperature(int subnet, int device);
// The water meter's monthly readings of one channel.
void readWaterTankLevel(int subnet, int device, int channel);
void readWaterPumpStatus(int subnet, int device, int channel);
void setWaterPump(int subnet, int device, int channel, int level);
// The device's clock (energy meters and water meters).
void readMeterReading(int subnet, int device);
