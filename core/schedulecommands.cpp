/*
 * Translates between the 14-byte schedule record and the layouts devices use, and edits lists of
 * such records. A climate page is decoded straight into records of one channel, while a light page
 * stays raw until lightScheduleFromWire turns each record into a schedule. The colorRecords flag
 * must be the same for decoding a light page and converting its records, because it sets both the
 * record size and the place of each byte. Both read decoders share the reply check, the eight-byte
 * header and the limit that drops cut entries.
 */
#include "core/schedulecommands.h"

#include "core/busreply.h"
#include "core/opcodes.h"

#include <QtGlobal>

namespace {

constexpr quint8 kSuccess = 0xF8;
constexpr int kClimateEntrySize = 10;
constexpr int kLightRecordSize = 9;
constexpr int kColorRecordSize = 10;
// Entries start behind sub-command, channel, mark, one byte, maximum, page, page count and n.
constexpr int kEntriesStart = 8;

bool isSettingsReply(const BusReply &reply, int subCommand)
{
    // Three bytes are enough for an acknowledgement: sub-command, channel and mark. The page
    // decoders ask for the whole header themselves.
    return reply.opcode == Opcode::SettingsReply && reply.contentLength >= 3
        && reply.contentByte(0) == quint8(subCommand);
}

// How many of the n announced entries of that size lie wholly inside the content.
int entriesInside(const BusReply &reply, int announced, int size)
{
    // The qMax keeps content shorter than the header from giving a negative count, and the
    // division drops a cut entry: 30 content bytes leave 22, so only two of three announced
    // 10-byte entries count.
    const int room = qMax(0, reply.contentLength - kEntriesStart) / size;
    return qMin(announced, room);
}

} // namespace

bool sameScheduleKey(const schedule &a, const schedule &b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

void mergeSchedule(QList<schedule> &list, const schedule &record)
{
    for (schedule &listed : list) {
        if (sameScheduleKey(listed, record)) {
            // Replacing in place keeps the entry's position, and a list built only through this
            // function holds each key once.
            listed = record;
            return;
        }
    }
    list.append(record);
}

bool removeSchedule(QList<schedule> &list, const schedule &key)
{
    for (int i = 0; i < list.size(); ++i) {
        if (sameScheduleKey(list.at(i), key)) {
            // Returning right after the removal means the shifted indexes are not used again; of
            // several equal keys only the first goes.
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

int scheduleMinutes(const schedule &record)
{
    return record[7] * 256 + record[8];
}

void setScheduleTime(schedule &record, int hour, int minute)
{
    // The hour is not limited to a day, only the total to what two bytes hold. 7:30 gives 450,
    // stored as 0x01 0xC2.
    const int minutes = qBound(0, qMax(0, hour) * 60 + qMax(0, minute), 0xFFFF);
    record[7] = quint8(minutes >> 8);
    record[8] = quint8(minutes & 0xFF);
}

std::optional<ClimateSchedulePage> decodeClimateScheduleReply(const BusReply &reply, int readCommand,
                                                              int channelIndex, int page)
{
    // The channel and page must match what was asked, so a late answer to another page is not
    // taken for this one.
    if (!isSettingsReply(reply, readCommand) || reply.contentByte(1) != quint8(channelIndex)
        || reply.contentByte(2) != kSuccess || reply.contentLength < kEntriesStart
        || reply.contentByte(5) != quint8(page))
        return std::nullopt;
    ClimateSchedulePage result;
    result.maxCount = reply.contentByte(4);
    result.pageCount = reply.contentByte(6);
    const int n = entriesInside(reply, reply.contentByte(7), kClimateEntrySize);
    for (int i = 0; i < n; ++i) {
        const int at = kEntriesStart + kClimateEntrySize * i;
        // Entries of other channels are skipped, so the result can hold fewer than the reply
        // announced, or none; an empty page is still a result, unlike a refused packet.
        if (reply.contentByte(at) != quint8(channelIndex))
            continue;
        schedule record;
        record[0] = reply.sourceSubnet;
        record[1] = reply.sourceDevice;
        // The ten wire bytes fill record bytes 2 to 11, from channel index to set temperature. Hue
        // and saturation stay 0.
        for (int k = 0; k < kClimateEntrySize; ++k)
            record[2 + k] = reply.contentByte(at + k);
        result.entries.append(record);
    }
    return result;
}

bool isClimateScheduleWriteAck(const BusReply &reply, int writeCommand, int channelIndex)
{
    return isSettingsReply(reply, writeCommand) && reply.contentByte(1) == quint8(channelIndex)
        && reply.contentByte(2) == kSuccess;
}

QByteArray climateScheduleWrite(int writeCommand, int channelIndex, const schedule &record)
{
    QByteArray request(14, '\0');
    request[0] = char(quint8(writeCommand));
    request[1] = 0x00;
    request[2] = 0x01;
    request[3] = 0x01;  // one entry
    request[4] = char(quint8(channelIndex));
    // Record bytes 3 to 11 land in request bytes 5 to 13, so the set temperature is the last byte.
    // The channel before them comes from the argument, which lets one record be written to another
    // channel.
    for (int k = 3; k <= 11; ++k)
        request[5 + k - 3] = char(record[k]);
    return request;
}

std::optional<LightSchedulePage> decodeLightScheduleReply(const BusReply &reply, bool colorRecords)
{
    // A light's read reply has 0xFF where a climate reply has the channel index, so no channel is
    // compared here.
    if (!isSettingsReply(reply, ScheduleCommand::LightRead) || reply.contentByte(1) != 0xFF
        || reply.contentByte(2) != kSuccess || reply.contentLength < kEntriesStart)
        return std::nullopt;
    LightSchedulePage result;
    result.page = reply.contentByte(5);
    result.pageCount = reply.contentByte(6);
    // Nothing in the reply is checked for the record size, so the flag has to fit the device: 18
    // bytes behind the header are two plain records but only one whole colour record.
    const int size = colorRecords ? kColorRecordSize : kLightRecordSize;
    const int n = entriesInside(reply, reply.contentByte(7), size);
    for (int i = 0; i < n; ++i) {
        QByteArray record(size, '\0');
        for (int k = 0; k < size; ++k)
            record[k] = char(reply.contentByte(kEntriesStart + size * i + k));
        result.records.append(record);
    }
    return result;
}

bool isLightScheduleWriteAck(const BusReply &reply)
{
    return isSettingsReply(reply, ScheduleCommand::LightWrite) && reply.contentByte(1) == 0x00
        && reply.contentByte(2) == kSuccess;
}

schedule lightScheduleFromWire(int subnet, int device, const QByteArray &record, bool colorRecords)
{
    // A record shorter than its layout reads as zeros instead of past its end.
    const auto at = [&record](int i) { return i < record.size() ? quint8(record.at(i)) : quint8(0); };
    schedule s;
    s[0] = quint8(subnet);
    s[1] = quint8(device);
    s[2] = at(0);
    s[3] = at(1);
    if (colorRecords) {
        // No enable byte: time type, offset type, minutes, weekdays, level, hue, saturation.
        for (int k = 5; k <= 10; ++k)
            s[k] = at(k - 3);
        // Wire bytes 8 and 9 skip over record byte 11, which stays 0 as does enable byte 4.
        s[12] = at(8);
        s[13] = at(9);
    } else {
        for (int k = 4; k <= 10; ++k)
            s[k] = at(k - 2);
    }
    return s;
}

QByteArray lightScheduleToWire(const schedule &record, bool colorRecords)
{
    QByteArray wire;
    wire += char(record[2]);
    wire += char(record[3]);
    if (colorRecords) {
        // Byte 4 is left out, so a record's enable bit does not survive the trip to a colour light
        // and back.
        for (int k = 5; k <= 10; ++k)
            wire += char(record[k]);
        wire += char(record[12]);
        wire += char(record[13]);
    } else {
        for (int k = 4; k <= 10; ++k)
            wire += char(record[k]);
    }
    return wire;
}

QByteArray lightScheduleWrite(const QList<QByteArray> &records)
{
    QByteArray content;
    content += char(ScheduleCommand::LightWrite);
    content += char(0x00);
    content += char(0x01);
    // The count travels in one byte, so a request can announce at most 255 records. They are
    // joined without separators and must all have the same layout.
    content += char(quint8(records.size()));
    for (const QByteArray &record : records)
        content += record;
    return content;
}
