#pragma once

// Command senders for the security module and its log, sensors, VOQ points,
// health sensors and water managers. The VOQ and water senders named after
// another forward to it with the same target.

#include "core/securitylogrecord.h"

#include <QList>
#include <QtGlobal>

#include <optional>

struct BusReply;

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

// What a security panel answers about one area: its mode, after a read, a
// set, or a panic or silent panic. Only a reply of that panel for that area,
// with the mode byte, counts (the caller has checked the packet is for us).
struct SecurityModeAnswer
{
    enum Kind { Read, Set, Panic };
    Kind kind = Read;
    int mode = 0;
};
std::optional<SecurityModeAnswer> decodeSecurityModeReply(const BusReply &reply, int subnet, int device, int area);

// Whether sensors of the type have a status reply to wait for (1, 2 and 3).
bool sensorTypeAnswers(int sensorType);
// The channel's byte of a sensor status reply, in one of the reply forms of
// the sensor's type: types 1 and 2 take 0x012D [F8, N, N bytes, N channel
// bytes] and 0xDC22 [N, N bytes, N channel bytes], type 3 takes 0x0040
// [2 bytes, P, P pairs of channel and value]. Nothing for another form, a
// channel the reply does not hold, or bytes beyond the reply's content.
// (The caller checks the source.)
std::optional<int> decodeSensorValue(const BusReply &reply, int sensorType, int channel);
// 1 secure or 2 not secure. Types 1 and 2: secure when the byte's being
// non-zero agrees with the condition's; type 3: secure when the byte is 0.
int sensorStateOf(int sensorType, int value, int condition);

// One page of a security panel's log (reply 0xA157 to requestSecurityLogs).
struct SecurityLogPage
{
    int pageCount = 0;
    // The page holds no entry (its length field is 20 or less): the log ends here.
    bool empty = true;
    // The shown lines of the page's entries in order, up to the first entry of
    // an unknown kind.
    QList<SecurityLogRecord> records;
};
// The page when the bytes are a whole long packet (its length field within
// them, its CRC right) with opcode 0xA157 from subnet/device to own/ownDevice
// for that page; nothing otherwise. Entries are read up to the CRC.
std::optional<SecurityLogPage> decodeSecurityLogReply(const quint8 *buffer, qint64 length, int subnet, int device,
                                                      int ownSubnet, int ownDevice, int page);
