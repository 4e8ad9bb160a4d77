/*
 * Takes the answers to meter queries apart into typed values. A decoder returns nothing unless the
 * opcode, the echoed query bytes and the success mark fit, so a reply can be offered to several
 * decoders in turn. What follows the mark is read at fixed offsets, which depend on how many bytes
 * are echoed before it. Three-phase answers put the channel in front of the query byte, so their
 * live values and energy records start one byte later than the single-phase ones.
 */
#include "core/energymeterreading.h"

#include "core/busreply.h"
#include "core/metercommands.h"
#include "core/opcodes.h"

namespace {

constexpr quint8 kMeterSuccess = 0xF8;
constexpr int kFirstEnergyRecord = 3;
constexpr int kLastEnergyRecord = 15;
// The shortest three-phase tariff that holds set 1's thresholds.
constexpr int kThreePhaseTariffBytes = 116;

// A reply to the query whose first content bytes are `head`, with the success
// mark right after them.
bool isMeterAnswer(const BusReply &reply, std::initializer_list<int> head)
{
    if (reply.opcode != Opcode::MeterQueryReply)
        return false;
    // k ends on the byte after the echoed head, where the mark must stand: a head of two bytes
    // puts the mark at byte 2 and the data from byte 3.
    int k = 0;
    for (int byte : head) {
        if (reply.contentByte(k++) != byte)
            return false;
    }
    return reply.contentByte(k) == kMeterSuccess;
}

void readMeterFloats(const BusReply &reply, int k, float *out, int count)
{
    // Floats are packed four bytes apart from k, and `out` must have room for count of them.
    for (int i = 0; i < count; ++i)
        out[i] = meterFloat(reply, k + 4 * i);
}

void readMeterWords(const BusReply &reply, int k, int *out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = meterWord(reply, k + 2 * i);
}

// A three-phase meter's answer for `channel` to `query`: [channel - 1, query, F8].
bool isThreePhaseAnswer(const BusReply &reply, int channel, int query)
{
    return isMeterAnswer(reply, {channel - 1, query});
}

bool isEnergyRecordNumber(int number)
{
    return number >= kFirstEnergyRecord && number <= kLastEnergyRecord;
}

} // namespace

std::optional<MeterPhaseDevices> decodeMeterPhasesReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0xD2}))
        return std::nullopt;
    MeterPhaseDevices devices;
    // Any count other than 3 is taken as one phase. The three address pairs are read in both
    // cases, so phaseCount tells how many of them to use.
    devices.phaseCount = reply.contentByte(2) == 3 ? 3 : 1;
    for (int p = 0; p < 3; ++p) {
        // Subnet and device bytes alternate: the first phase has bytes 3 and 4, the third 7 and 8.
        devices.subnetIds[p] = reply.contentByte(3 + 2 * p);
        devices.deviceIds[p] = reply.contentByte(4 + 2 * p);
    }
    return devices;
}

std::optional<MeterSeasons> decodeMeterSeasonsReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0xDC, 0x00}))
        return std::nullopt;
    return MeterSeasons{reply.contentByte(3), reply.contentByte(4)};
}

std::optional<float> decodeMeterRentalReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0xDC, 0x01}))
        return std::nullopt;
    return meterFloat(reply, 3);
}

std::optional<int> decodeMeterModeReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0xDC, 0x02}))
        return std::nullopt;
    return tariffModeFromByte(reply.contentByte(3));
}

std::optional<MeterPriceUnit> decodeMeterPriceUnitReply(const BusReply &reply)
{
    // The season is not known beforehand, so it is taken from the reply and put into the expected
    // head. That comparison then passes by itself, and the other bytes decide.
    const int season = reply.contentByte(1);
    if (!isMeterAnswer(reply, {0xD4, season, 0x02}))
        return std::nullopt;
    return MeterPriceUnit{season, QString::fromLatin1(meterText(reply, 4, 3))};
}

std::optional<MeterPrices> decodeMeterPricesReply(const BusReply &reply)
{
    const int season = reply.contentByte(1);
    const int kind = reply.contentByte(2);
    // The same 0xD4 query with kind 0x02 is answered with the price unit. It must be refused here,
    // or its text would be read as prices.
    if ((kind != 0x00 && kind != 0x01) || !isMeterAnswer(reply, {0xD4, season, kind}))
        return std::nullopt;
    MeterPrices prices;
    prices.season = season;
    prices.timeOfUse = kind == 0x01;
    readMeterFloats(reply, 4, prices.prices, 4);
    return prices;
}

std::optional<MeterThresholds> decodeMeterThresholdsReply(const BusReply &reply)
{
    const int season = reply.contentByte(1);
    if (!isMeterAnswer(reply, {0xD8, season}))
        return std::nullopt;
    MeterThresholds thresholds;
    thresholds.season = season;
    readMeterWords(reply, 3, thresholds.thresholds, 3);
    return thresholds;
}

std::optional<MeterPeriodTable> decodeMeterPeriodTableReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0xC9}))
        return std::nullopt;
    MeterPeriodTable table;
    for (int k = 0; k < 10; ++k) {
        // An entry takes three bytes from byte 2 on: entry 2 has bytes 8, 9 and 10, and the last
        // entry ends at byte 31.
        table.entries[k].kind = reply.contentByte(2 + 3 * k);
        table.entries[k].hour = reply.contentByte(3 + 3 * k);
        table.entries[k].minute = reply.contentByte(4 + 3 * k);
    }
    return table;
}

std::optional<MeterLiveValues> decodeMeterLiveReply(const BusReply &reply)
{
    if (!isMeterAnswer(reply, {0x01}))
        return std::nullopt;
    return MeterLiveValues{meterFloat(reply, 2), meterFloat(reply, 6), meterFloat(reply, 10)};
}

std::optional<MeterEnergyRecord> decodeMeterEnergyRecordReply(const BusReply &reply)
{
    const int number = reply.contentByte(0);
    // The range test keeps other one-byte answers out. The live reply starts with 1 followed by
    // the mark and would otherwise pass as record 1.
    if (!isEnergyRecordNumber(number) || !isMeterAnswer(reply, {number}))
        return std::nullopt;
    MeterEnergyRecord record;
    record.number = number;
    readMeterFloats(reply, 2, record.kwh, 5);
    return record;
}

std::optional<ThreePhaseTariff> decodeThreePhaseTariffReply(const BusReply &reply, int channel)
{
    // Set 1's thresholds are three words from byte 110, so they end at 110 + 6 = 116. A shorter
    // reply is refused whole, not decoded in part.
    if (!isThreePhaseAnswer(reply, channel, 0xBC) || reply.contentLength < kThreePhaseTariffBytes)
        return std::nullopt;
    ThreePhaseTariff tariff;
    tariff.seasonStart = reply.contentByte(6);
    tariff.seasonEnd = reply.contentByte(7);
    tariff.rental = reply.contentByte(8);
    tariff.tariffMode = tariffModeFromByte(reply.contentByte(9));
    tariff.unit = QString::fromLatin1(meterText(reply, 10, 4));
    // From here to byte 83 the blocks follow each other without a gap: 6 bytes of thresholds, then
    // four blocks of 16 bytes of prices. Set 1's thresholds stand apart at byte 110, so that
    // offset does not follow from the sizes before it.
    readMeterWords(reply, 14, tariff.thresholds[0], 3);
    readMeterFloats(reply, 20, tariff.touPrices[0], 4);
    readMeterFloats(reply, 36, tariff.touPrices[1], 4);
    readMeterFloats(reply, 52, tariff.tierPrices[0], 4);
    readMeterFloats(reply, 68, tariff.tierPrices[1], 4);
    readMeterWords(reply, 110, tariff.thresholds[1], 3);
    return tariff;
}

std::optional<ThreePhaseLiveValues> decodeThreePhaseLiveReply(const BusReply &reply, int channel)
{
    if (!isThreePhaseAnswer(reply, channel, 0x65))
        return std::nullopt;
    ThreePhaseLiveValues values;
    // The values are grouped by quantity, not by phase, in blocks of 12 bytes: the second phase
    // has its voltage at byte 7, its current at 19 and its power at 31.
    readMeterFloats(reply, 3, values.voltage, 3);
    readMeterFloats(reply, 15, values.current, 3);
    readMeterFloats(reply, 27, values.power, 3);
    return values;
}

std::optional<MeterEnergyRecord> decodeThreePhaseEnergyRecordReply(const BusReply &reply, int channel)
{
    // The query byte is the record number plus 100, so 103 to 115 give the numbers 3 to 15 that
    // the single-phase records use. The live query 0x65 is 101, gives 1 and is refused.
    const int number = reply.contentByte(1) - 100;
    if (!isEnergyRecordNumber(number) || !isThreePhaseAnswer(reply, channel, number + 100))
        return std::nullopt;
    MeterEnergyRecord record;
    record.number = number;
    readMeterFloats(reply, 3, record.kwh, 5);
    return record;
}
