#pragma once

// The schedules kept inside air conditioners, floor heatings and lights: the
// read replies and write requests of opcode 0x2024 / 0x2025, and the lists of
// schedule records built from them. The senders are readAcSchedule,
// writeAcSchedule (climatecommands.h), readLightSchedule and writeLightSchedule
// (lightcommands.h); these functions only read and build bytes.
//
// Every decoder reads the reply's content only: an entry that does not lie
// wholly inside it is not taken, so nothing is read from the CRC or beyond.

#include "core/schedule.h"

#include <QByteArray>
#include <QList>

#include <optional>

struct BusReply;

namespace ScheduleCommand {
constexpr int LightRead = 0x22;
constexpr int LightWrite = 0x23;
constexpr int AcRead = 0x28;
constexpr int AcWrite = 0x29;
constexpr int FloorHeatRead = 0x2A;
constexpr int FloorHeatWrite = 0x2B;
} // namespace ScheduleCommand

// Air conditioner and floor heating: operation byte 4 of a record.
constexpr quint8 kScheduleSave = 0x80;
constexpr quint8 kScheduleDelete = 0xFF;

// Records are keyed by bytes 0 to 3: subnet, device, channel index, number.
bool sameScheduleKey(const schedule &a, const schedule &b);
// Replaces the record with the same key, or appends it.
void mergeSchedule(QList<schedule> &list, const schedule &record);
// Removes the record with the same key; false when there was none.
bool removeSchedule(QList<schedule> &list, const schedule &key);

// Minutes of bytes 7 and 8 (high byte first).
int scheduleMinutes(const schedule &record);
// hour x 60 + minute into bytes 7 and 8; a negative hour or minute counts as 0.
void setScheduleTime(schedule &record, int hour, int minute);

// One page of an air conditioner's or floor heating's schedule list.
struct ClimateSchedulePage
{
    int maxCount = 0;
    int pageCount = 0;
    // The page's entries of the asked channel, keyed with the sender's address.
    QList<schedule> entries;
};

// The read reply of sub-command readCommand (0x28 or 0x2A) for that channel
// index and page, with the success mark; nothing for any other packet.
std::optional<ClimateSchedulePage> decodeClimateScheduleReply(const BusReply &reply, int readCommand,
                                                              int channelIndex, int page);
// The acknowledgement of a write of sub-command writeCommand (0x29 or 0x2B).
bool isClimateScheduleWriteAck(const BusReply &reply, int writeCommand, int channelIndex);
// The 14-byte write request of one record on a channel index: the record's own
// address bytes 0 to 2 are not used.
QByteArray climateScheduleWrite(int writeCommand, int channelIndex, const schedule &record);

// One page of a light device's schedule list, as the device sent it: the
// records are raw, 9 bytes (10 for a colour light on one device).
struct LightSchedulePage
{
    int page = 0;
    int pageCount = 0;
    QList<QByteArray> records;
};

// A light read reply (0x22, 0xFF, 0xF8 ...) with records of that size.
std::optional<LightSchedulePage> decodeLightScheduleReply(const BusReply &reply, bool colorRecords);
// A light write acknowledgement [0x23, 0x00, 0xF8].
bool isLightScheduleWriteAck(const BusReply &reply);
// A raw light record as a schedule of the device at subnet/device.
schedule lightScheduleFromWire(int subnet, int device, const QByteArray &record, bool colorRecords);
// A schedule as a raw light record: bytes 2 to 10, or for a colour light bytes
// 2, 3, 5 to 10, 12 and 13 (it has no enable byte).
QByteArray lightScheduleToWire(const schedule &record, bool colorRecords);
// The content of writeLightSchedule: 0x23, 0x00, 0x01, the count, the records.
QByteArray lightScheduleWrite(const QList<QByteArray> &records);
