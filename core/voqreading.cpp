#include "core/voqreading.h"

#include "core/busreply.h"
#include "core/opcodes.h"

#include <algorithm>

namespace {

constexpr quint8 kSuccess = 0xF8;

// Dry-contact modules whose states lie one byte further on.
bool statesOneFurther(quint16 deviceType)
{
    return deviceType == 0x1B80 || deviceType == 0x1B8A || deviceType == 0x1B94 || deviceType == 0x1B9E;
}

bool isOutput(int kind)
{
    return kind == VoqRelayOutput || kind == VoqLevelOutput;
}

} // namespace

bool voqKindKnown(int kind)
{
    return kind >= VoqVoltageInput && kind <= VoqLevelOutput;
}

std::optional<int> decodeVoqReply(const BusReply &reply, const VoqRecord &record)
{
    const int channel = record.channel;
    const int kind = record.voq_type;
    // Channels count from 1; byte 0 of every reply is a count or an echo, never a reading.
    if (channel < 1)
        return std::nullopt;
    switch (reply.opcode) {
    case Opcode::ChannelLevelReply:
        if (!isOutput(kind) || reply.contentByte(0) != channel || reply.contentByte(1) != kSuccess)
            return std::nullopt;
        return reply.contentByte(2);
    case Opcode::ChannelStatusReply:
        if (!isOutput(kind) || channel > reply.contentByte(0))
            return std::nullopt;
        return reply.contentByte(channel);
    case Opcode::SensorStatusReply: {
        const int count = reply.contentByte(1);
        if (kind != VoqDryContact || reply.contentByte(0) != kSuccess || channel > count)
            return std::nullopt;
        const int at = 1 + count + channel + (statesOneFurther(reply.sourceType) ? 1 : 0);
        return reply.contentByte(at);
    }
    case Opcode::TemperatureSensorReply:
        // The content after byte 0 holds one signed byte per sensor channel.
        if (kind != VoqTemperature || reply.contentByte(0) != 0 || channel > reply.contentLength - 1)
            return std::nullopt;
        return int(qint8(reply.contentByte(channel)));
    case Opcode::AnalogInputReply:
        if ((kind != VoqVoltageInput && kind != VoqCurrentInput) || channel > reply.contentByte(0))
            return std::nullopt;
        return reply.contentByte(channel);
    default:
        return std::nullopt;
    }
}

double voqAnalogFraction(const VoqRecord &record, int raw)
{
    const float bottom = float(record.min_value);
    const float span = float(record.max_value - record.min_value);
    float scaledBottom = 0;
    float scaledSpan = 0;
    if (record.voq_type == VoqVoltageInput) {
        // 0.1 V per step: 10 V is 100.
        scaledBottom = span == 0 ? 0.0f : bottom * 10;
        scaledSpan = span == 0 ? 100.0f : span * 10;
    } else {
        // 0.2 mA per step: 4 mA is 20, 20 mA is 100.
        scaledBottom = span == 0 ? 20.0f : bottom * 5;
        scaledSpan = span == 0 ? 80.0f : span * 5;
    }
    if (float(raw) <= scaledBottom)
        return 0;
    const float fraction = (float(raw) - scaledBottom) / scaledSpan;
    // A top set below the bottom makes the span negative: the value stays within its ends.
    return double(std::clamp(fraction, 0.0f, 1.0f));
}

double voqAnalogValue(const VoqRecord &record, int raw)
{
    return record.measure_low + voqAnalogFraction(record, raw) * (record.measure_high - record.measure_low);
}
