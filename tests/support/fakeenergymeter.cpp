/*
 * Builds the reply content of an energy meter from one State that tests set. reply() answers the
 * clock query itself and passes 0x2010 to meterReply() or channelReply(), depending on the kind
 * given at construction. Both echo the query bytes, add F8 and append values in big-endian order,
 * and give std::nullopt for a query they do not know. setMonths() helps to fill the cumulative
 * readings from monthly consumption.
 */
#include "tests/support/fakeenergymeter.h"

#include <QMutexLocker>

#include <cstring>

// Copies the bits instead of converting the value, then sends the highest byte first: 1.0f gives
// 3F 80 00 00.
QByteArray fakeFloat(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return fakeBytes({int(bits >> 24), int(bits >> 16 & 0xFF), int(bits >> 8 & 0xFF), int(bits & 0xFF)});
}

namespace {

QByteArray floats(const float *values, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += fakeFloat(values[i]);
    return bytes;
}

// Two bytes for each value, high byte first: 520 gives 02 08. Values have to lie within 0 to
// 65535.
QByteArray words(const int *values, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += fakeBytes({values[i] >> 8, values[i] & 0xFF});
    return bytes;
}

} // namespace

FakeEnergyMeter::FakeEnergyMeter(quint8 subnet, quint8 device, Kind kind, int channel, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
    , m_kind(kind)
    , m_channel(channel)
{
}

// Replaces the whole state, so to change one field take state(), edit the copy and set it again.
void FakeEnergyMeter::setState(const State &state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

FakeEnergyMeter::State FakeEnergyMeter::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

// Goes from the oldest reading to the newest, storing each row before adding the month that
// follows it. With base 10000 and consumption {30, 50}, rows 12 to 2 hold 10000, row 1 holds 10050
// and row 0 holds 10080. Months without an entry add nothing, and entries past the twelfth are
// ignored.
void FakeEnergyMeter::setMonths(State &state, const QVector<float> &consumption, float base, const float kindShares[4])
{
    float reading[5] = {base, base, base, base, base};
    for (int k = 12; k >= 0; --k) {
        std::memcpy(state.readings[k], reading, sizeof reading);
        if (k > 0 && k - 1 < consumption.size()) {
            const float used = consumption[k - 1];
            reading[0] += used;
            // Column 0 is the total and columns 1 to 4 the period kinds; without shares those four
            // stay at the base.
            for (int j = 0; j < 4; ++j)
                reading[j + 1] += kindShares ? used * kindShares[j] : 0;
        }
    }
}

std::optional<QByteArray> FakeEnergyMeter::reply(const FakeBusPacket &request)
{
    const State &s = m_state;
    if (request.opcode == 0xDA00)
        return fakeBytes({0xF8, s.clock[0], s.clock[1], s.clock[2], s.clock[3], s.clock[4], s.clock[5]});
    if (request.opcode != 0x2010)
        return std::nullopt;
    return m_kind == Meter ? meterReply(request.content) : channelReply(request.content);
}

std::optional<QByteArray> FakeEnergyMeter::meterReply(const QByteArray &c)
{
    const State &s = m_state;
    const int query = fakeByte(c, 0);
    switch (query) {
    case 0xD2: {
        QByteArray content = fakeBytes({0xD2, 0xF8, s.phases});
        // All three address pairs are sent whatever the phase count, so the reply is 9 bytes long.
        for (const auto &address : s.phaseAddresses)
            content += fakeBytes({address[0], address[1]});
        return content;
    }
    case 0xDC: {
        const int which = fakeByte(c, 1);
        const QByteArray head = fakeBytes({0xDC, which, 0xF8});
        if (which == 0)
            return head + fakeBytes({s.seasonStart, s.seasonEnd});
        if (which == 1)
            return head + fakeFloat(s.rental);
        if (which == 2)
            return head + fakeBytes({s.mode});
        return std::nullopt;
    }
    case 0xD4: {
        const int season = fakeByte(c, 1);
        const int kind = fakeByte(c, 2);
        // Only seasons 0 and 1 exist; this keeps the index inside the array.
        if (season > 1)
            return std::nullopt;
        const QByteArray head = fakeBytes({0xD4, season, kind, 0xF8});
        if (kind == 0)
            return head + floats(s.seasons[season].tierPrices, 4);
        if (kind == 1)
            return head + floats(s.seasons[season].touPrices, 4);
        // Padded with FF and then cut, so the unit takes exactly three bytes: "kr" becomes 6B 72
        // FF.
        if (kind == 2)
            return head + (s.unit + QByteArray(3, char(0xFF))).left(3);
        return std::nullopt;
    }
    case 0xD8: {
        const int season = fakeByte(c, 1);
        if (season > 1)
            return std::nullopt;
        return fakeBytes({0xD8, season, 0xF8}) + words(s.seasons[season].thresholds, 3);
    }
    case 0xC9: {
        QByteArray content = fakeBytes({0xC9, 0xF8});
        for (const auto &period : s.periods)
            content += fakeBytes({period[0], period[1], period[2]});
        return content;
    }
    case 0x01: {
        const float values[3] = {s.volts[0], s.amperes[0], s.watts[0]};
        return fakeBytes({0x01, 0xF8}) + floats(values, 3);
    }
    default:
        // Query 3 is the newest reading, at index 0, and query 15 the oldest, at index 12.
        if (query >= 3 && query <= 15)
            return fakeBytes({query, 0xF8}) + floats(s.readings[query - 3], 5);
        return std::nullopt;
    }
}

std::optional<QByteArray> FakeEnergyMeter::channelReply(const QByteArray &c)
{
    const State &s = m_state;
    const int index = m_channel - 1;
    // Channels count from 1 but go over the bus from 0: channel 2 answers only queries that start
    // with 1.
    if (fakeByte(c, 0) != index)
        return std::nullopt;
    const int query = fakeByte(c, 1);
    const QByteArray head = fakeBytes({index, query, 0xF8});
    if (query == 0xBC) {
        // The rental is a single byte here, so 10.5 is sent as 10, while the DC query of a Meter
        // carries the full float.
        QByteArray content = head + fakeBytes({0, 0, 0, s.seasonStart, s.seasonEnd, int(s.rental), s.mode});
        content += (s.unit + QByteArray(4, char(0xFF))).left(4);
        content += words(s.seasons[0].thresholds, 3);
        content += floats(s.seasons[0].touPrices, 4) + floats(s.seasons[1].touPrices, 4);
        content += floats(s.seasons[0].tierPrices, 4) + floats(s.seasons[1].tierPrices, 4);
        // The fields so far take 84 bytes; 26 zeros bring the second season's thresholds to offset
        // 110, for 116 bytes in all. A field added above shrinks the padding and must not go past
        // 110.
        content += QByteArray(110 - content.size(), char(0));
        content += words(s.seasons[1].thresholds, 3);
        return content.left(content.size() - s.tariffShortBy);
    }
    if (query == 0x65)
        return head + floats(s.volts, 3) + floats(s.amperes, 3) + floats(s.watts, 3);
    // The same thirteen readings as a Meter's 3 to 15, with 100 added to the number.
    if (query >= 103 && query <= 115)
        return head + floats(s.readings[query - 103], 5);
    return std::nullopt;
}
