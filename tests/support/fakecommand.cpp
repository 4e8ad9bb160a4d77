/*
 * Reads a raw frame back into the command name, target and arguments it stands for, without
 * keeping any state. decodeFakeCommand() tells the three frame forms apart: a relay frame is
 * unwrapped and decoded again, the long security-log request is read at fixed offsets, and the
 * rest goes through parseFakeBusPacket() to decodePacket(). That one chooses by opcode and leaves
 * 0x2024 and 0x2010, which carry many queries each, to settingsQuery() and meterQuery(). Content
 * that matches no case ends as "unknown".
 */
#include "tests/support/fakecommand.h"

#include "core/busframe.h"
#include "tests/support/fakebusdevice.h"

namespace {

// Fills in the name, target and arguments; data and the relay fields keep their defaults for the
// caller to set.
FakeCommand named(const FakeBusPacket &packet, const char *name, QList<int> args = {})
{
    FakeCommand command;
    command.name = QString::fromLatin1(name);
    command.subnet = packet.targetSubnet;
    command.device = packet.targetDevice;
    command.args = std::move(args);
    return command;
}

// Gives -1 for a byte the content does not hold, which no real byte (0 to 255) can be. A
// setChannelLevel with the single byte 5 thus reads as 5,-1 instead of reading past the end.
int at(const QByteArray &content, int index)
{
    return index < content.size() ? quint8(content.at(index)) : -1;
}

// Fixed-width text fields are filled up with zeros; without them a test can compare the plain
// text. A field of zeros alone becomes empty.
QByteArray withoutTrailingZeros(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

// The first content byte chooses the query. The schedule writes keep the whole content in data,
// that byte included.
FakeCommand settingsQuery(const FakeBusPacket &p)
{
    const QByteArray &c = p.content;
    const int n = c.size();
    switch (at(c, 0)) {
    case 0x22: return named(p, "readLightSchedule", {at(c, 2)});
    case 0x23: { FakeCommand w = named(p, "writeLightSchedule"); w.data = c; return w; }
    case 0x28: return named(p, "readAcSchedule", {at(c, 1), at(c, 2)});
    case 0x2A: return named(p, "readFloorHeatSchedule", {at(c, 1), at(c, 2)});
    case 0x29: { FakeCommand w = named(p, "writeAcSchedule"); w.data = c; return w; }
    case 0x2B: { FakeCommand w = named(p, "writeFloorHeatSchedule"); w.data = c; return w; }
    case 0x34: return named(p, "readEnergyChannelTable");
    // The frame counts channels from 0 and the argument from 1, so a byte of 2 gives 3. The second
    // argument tells the two record queries apart: 0 for 0x30, 1 for 0x32.
    case 0x30: return named(p, "readEnergyConsumption", {at(c, 1) + 1, 0});
    case 0x32: return named(p, "readEnergyConsumption", {at(c, 1) + 1, 1});
    case 0x14: return named(p, "readHealthSensor");
    case 0x60: return named(p, "readWaterTankLevel", {at(c, 1)});
    case 0x08: return named(p, "readGatewayServer");
    case 0x09: {
        // Byte 11 is the last one used below, so anything shorter than 12 bytes falls through to
        // "unknown".
        if (n < 12)
            break;
        // Bytes 5 and 6 are one big-endian number: 0x17 0x70 gives 6000. Bytes 7 to 10 go into
        // data, not into the arguments.
        FakeCommand w = named(p, "writeGatewayServer",
                              {at(c, 1), at(c, 2), at(c, 3), at(c, 4), (at(c, 5) << 8) | at(c, 6), at(c, 11)});
        w.data = withoutTrailingZeros(c.mid(7, 4));
        return w;
    }
    case 0xBC: return named(p, "readGatewayDomain");
    case 0xBD: { FakeCommand w = named(p, "writeGatewayDomain"); w.data = withoutTrailingZeros(c.mid(2)); return w; }
    case 0x38: return named(p, "queryProjectTransfer");
    default: break;
    }
    // The opcode as argument shows in a failed test which frame was not understood; 0x2024 prints
    // as 8228.
    return named(p, "unknown", {p.opcode});
}

// The content length is looked at first, as the same leading byte can mean different queries at
// different lengths.
FakeCommand meterQuery(const FakeBusPacket &p)
{
    const QByteArray &c = p.content;
    const int first = at(c, 0);
    if (c.size() == 1) {
        if (first == 0xD2) return named(p, "readMeterD2");
        if (first == 0xC9) return named(p, "readMeterC9");
        if (first == 0x01) return named(p, "readMeter01");
        return named(p, "readMeterV", {first});
    }
    if (c.size() == 2) {
        const int second = at(c, 1);
        // The tests on the first byte come before those on the second: D8 65 is readMeterD8V with
        // 101, not readMeterV65.
        if (first == 0xDC && second <= 2)
            return named(p, second == 0 ? "readMeterDC00" : second == 1 ? "readMeterDC01" : "readMeterDC02");
        if (first == 0xD8) return named(p, "readMeterD8V", {second});
        if (second == 0xBC) return named(p, "readMeterVBC", {first});
        if (second == 0x65) return named(p, "readMeterV65", {first});
        // Reading numbers are sent with 100 added, so a second byte of 103 gives reading 3.
        return named(p, "readMeterVChannel", {first, second - 100});
    }
    if (c.size() == 3 && first == 0xD4) {
        const char *names[] = {"readMeterD4V00", "readMeterD4V01", "readMeterD4V02"};
        if (at(c, 2) <= 2)
            return named(p, names[at(c, 2)], {at(c, 1)});
    }
    return named(p, "unknown", {p.opcode});
}

// Where a query exists with and without a channel, empty content chooses the NoChannel name.
FakeCommand decodePacket(const FakeBusPacket &p)
{
    const QByteArray &c = p.content;
    const int n = c.size();
    switch (p.opcode) {
    case 0xEFFD: return named(p, "readDeviceVersion");
    case 0x0033: return n == 0 ? named(p, "readVoqRelayStatus") : named(p, "readChannelStatus", {at(c, 0)});
    case 0x0031: return named(p, "setChannelLevel", {at(c, 0), at(c, 1)});
    case 0x2036: return named(p, "readColorLight", {at(c, 0)});
    case 0x2034: return named(p, "setColorLight", {at(c, 0), at(c, 1), at(c, 2), at(c, 4)});
    case 0x0002: return named(p, "callScene", {at(c, 0), at(c, 1)});
    case 0xF03C: return named(p, "stepSceneLight", {at(c, 0), at(c, 1) == 0x87 ? 1 : 0});
    case 0x2024: return settingsQuery(p);
    case 0xE120: return named(p, "readTemperatureUnit");
    case 0xE124: return n == 0 ? named(p, "readAcFunctionNoChannel") : named(p, "readAcFunction", {at(c, 0)});
    case 0x1900: return n == 0 ? named(p, "readAcLimitsNoChannel") : named(p, "readAcLimits", {at(c, 0)});
    case 0xE0EC: return n == 0 ? named(p, "readAcStatusNoChannel") : named(p, "readAcStatus", {at(c, 0)});
    case 0xE0EE: {
        // Nine bytes mean that an index comes first, which moves every later field up by one. The
        // third field packs two values into one byte: 0x31 gives 3 and 1. The index is put in
        // front of the seven other arguments.
        const int o = n == 9 ? 1 : 0;  // with or without the index byte
        QList<int> args{at(c, o), at(c, o + 1), at(c, o + 2) >> 4, at(c, o + 2) & 0x0F,
                        at(c, o + 4), at(c, o + 5), at(c, o + 6)};
        if (o)
            args.prepend(at(c, 0));
        return named(p, o ? "setAcStatus" : "setAcStatusNoChannel", args);
    }
    case 0xE3E7: return named(p, "readTemperatureSensor");
    case 0xE01C: return named(p, "universalSwitch", {at(c, 0)});
    case 0xE01D: return named(p, "answerUniversalSwitch", {at(c, 0), at(c, 1)});
    // Empty content reads as 0 here, not -1, so it looks the same as a query that names 0; the
    // next case does likewise.
    case 0xA13E: return named(p, "readFloorHeatFunction", {n > 0 ? at(c, 0) : 0});
    case 0x1944: return named(p, "readFloorHeatStatus", {n > 0 ? at(c, 0) : 0});
    case 0xE3D8: {
        // A leading 0x23 moves the setting and its value up by one byte: 23 18 16 gives 1,22 and
        // 18 16 gives 0,22.
        const bool indexed = at(c, 0) == 0x23;
        const int setting = indexed ? at(c, 1) : at(c, 0);
        const int value = indexed ? at(c, 2) : at(c, 1);
        if (setting == 0x14)
            return named(p, "setFloorHeatPower", {indexed ? 1 : 0, value});
        if (setting == 0x18)
            return named(p, "setFloorHeatTemperature", {indexed ? 1 : 0, value});
        break;
    }
    case 0x011E: return named(p, "readSecurityMode", {at(c, 0)});
    // Two opcodes stand for the same command and cannot be told apart in the result.
    case 0x010C:
    case 0x0104: return named(p, "setSecurityMode", {at(c, 0), at(c, 1)});
    case 0x012C: return named(p, "readSensorStatus");
    case 0xEF00: return named(p, "readAnalogInput");
    case 0xDA00: return named(p, "readMeterReading");
    case 0x2010: return meterQuery(p);
    case 0x2020:
        if (n == 2 && at(c, 0) == 0x04)
            return named(p, "readWeatherData");
        if (n == 1 && at(c, 0) == 0x10)
            return named(p, "readWeatherWindUnit");
        break;
    case 0x2025:
        if (n == 9 && at(c, 0) == 0x38)
            return named(p, "broadcastProjectTransferRequest",
                         {(at(c, 1) << 8) | at(c, 2), at(c, 3), at(c, 4), at(c, 5), at(c, 6), (at(c, 7) << 8) | at(c, 8)});
        break;
    default: break;
    }
    return named(p, "unknown", {p.opcode});
}

} // namespace

// The password and gateway id of a relay frame are left out of the text; a test has to compare
// those fields itself.
QString FakeCommand::toString() const
{
    QStringList values;
    for (int value : args)
        values.append(QString::number(value));
    QString text = QStringLiteral("%1%2 %3/%4").arg(relayed ? QStringLiteral("relayed ") : QString(), name)
                       .arg(subnet).arg(device);
    if (!values.isEmpty())
        text += QLatin1Char(' ') + values.join(QLatin1Char(','));
    if (!data.isEmpty())
        text += QStringLiteral(" [%1]").arg(QString::fromLatin1(data.toHex()));
    return text;
}

FakeCommand decodeFakeCommand(const QByteArray &frame)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(frame.constData());
    // The size test stands first so that the byte reads stay inside the frame, and asks for room
    // for a whole packet between the head and the two closing bytes.
    if (frame.size() >= BusFrame::kRelayHeadSize + BusFrame::kPacketOverhead + 2 && bytes[0] == 0xCC
        && bytes[1] == 0xCC && BusFrame::readU16(bytes + 4) == BusFrame::kRelayCommand) {
        // The inner frame is shorter each time, so the recursion ends. An inner packet that is not
        // understood still comes back marked as relayed.
        FakeCommand inner = decodeFakeCommand(frame.mid(BusFrame::kRelayHeadSize, frame.size() - BusFrame::kRelayHeadSize - 2));
        inner.relayed = true;
        inner.password = frame.mid(7, 4);
        inner.gatewayId = frame.mid(11, 8);
        return inner;
    }
    if (frame.size() == BusFrame::kLongRequestSize && bytes[14] == 0xBB && bytes[15] == 0xBB
        && BusFrame::readU16(bytes + 22) == 0xA156) {
        FakeCommand command;
        command.name = QStringLiteral("requestSecurityLogs");
        command.subnet = bytes[24];
        command.device = bytes[25];
        command.args = {BusFrame::readU16(bytes + 28), BusFrame::readU16(bytes + 30)};
        return command;
    }
    const std::optional<FakeBusPacket> packet = parseFakeBusPacket(frame);
    if (!packet) {
        // Not a packet at all: the target stays -1/-1 and there are no arguments, unlike the
        // "unknown" of decodePacket(), which carries both.
        FakeCommand unknown;
        unknown.name = QStringLiteral("unknown");
        return unknown;
    }
    return decodePacket(*packet);
}
