/*
 * Sends the queries of energy meters and reads numbers and texts out of their replies. The meter
 * queries share one opcode and differ in their first content bytes, while the two consumption
 * queries go out under the settings opcode. The reading helpers take a byte position and check
 * neither opcode nor sub-command, so the caller must have recognised the reply first.
 */
#include "core/metercommands.h"

#include "core/buscommand.h"
#include "core/busreply.h"
#include "core/opcodes.h"

#include <cstring>

namespace {

constexpr quint16 kMeterQuery = Opcode::MeterQuery;

} // namespace

void readMeterD2(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xD2});
}

void readMeterDC00(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xDC, 0x00});
}

void readMeterDC01(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xDC, 0x01});
}

void readMeterDC02(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xDC, 0x02});
}

void readMeterD4V02(int subnet, int device, int s)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xD4, s, 0x02});
}

void readMeterD4V00(int subnet, int device, int s)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xD4, s, 0x00});
}

void readMeterD4V01(int subnet, int device, int s)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xD4, s, 0x01});
}

void readMeterD8V(int subnet, int device, int s)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xD8, s});
}

void readMeterC9(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0xC9});
}

void readMeter01(int subnet, int device)
{
    sendBusCommand(subnet, device, kMeterQuery, {0x01});
}

void readMeterV(int subnet, int device, int r)
{
    // The record number itself takes the sub-command's place, so r must keep to its range: 1 would
    // send the same packet as readMeter01.
    sendBusCommand(subnet, device, kMeterQuery, {r});
}

void readMeterVBC(int subnet, int device, int i)
{
    sendBusCommand(subnet, device, kMeterQuery, {i, 0xBC});
}

void readMeterV65(int subnet, int device, int i)
{
    sendBusCommand(subnet, device, kMeterQuery, {i, 0x65});
}

void readMeterVChannel(int subnet, int device, int i, int r)
{
    // Records 3 to 15 become 103 to 115, which keeps them clear of the 0x65 (101) that
    // readMeterV65 sends in this place.
    sendBusCommand(subnet, device, kMeterQuery, {i, r + 100});
}

void readEnergyChannelTable(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x34});
}

void readEnergyConsumption(int subnet, int device, int channel, int annual)
{
    // Channels count from 1 for the caller and from 0 in the packet, so channel 1 is sent as 0.
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {annual != 0 ? 0x32 : 0x30, channel - 1, 0});
}

float meterFloat(const BusReply &reply, int k)
{
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would
    // otherwise reach the sign bit of an int. The bytes 0x41, 0x20, 0, 0 give 0x41200000, which is
    // 10.0.
    const quint32 bits = quint32(reply.contentByte(k)) << 24 | quint32(reply.contentByte(k + 1)) << 16
        | quint32(reply.contentByte(k + 2)) << 8 | quint32(reply.contentByte(k + 3));
    float value = 0;
    static_assert(sizeof value == sizeof bits, "a float of 32 bits");
    // Copies the bit pattern; a plain conversion would turn the integer's value into a float
    // instead. Any pattern is taken, so the result can be infinite or NaN.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int meterWord(const BusReply &reply, int k)
{
    // The high byte comes first: 0x01, 0x2C gives 300.
    return reply.contentByte(k) << 8 | reply.contentByte(k + 1);
}

QByteArray meterText(const BusReply &reply, int k, int length)
{
    QByteArray text;
    for (int i = 0; i < length; ++i) {
        // Bytes beyond the content read as 0 and so end the text, which spares a check of the
        // reply's length.
        const quint8 byte = reply.contentByte(k + i);
        if (byte < 32 || byte > 126)
            break;
        text += char(byte);
    }
    return text;
}
