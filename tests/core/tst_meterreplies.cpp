// The decoders of the energy meter's, the meter clock's and the water
// manager's replies: each takes its reply only in its own form (opcode, query
// bytes, success mark, channel) and reads its fields from the right bytes, with
// floats and thresholds high byte first, one-byte readings unsigned and
// temperatures signed. Short replies read as 0 where the bytes are missing,
// but a cut three-phase tariff or history entry is not read at all.

#include "core/busreply.h"
#include "core/energymeterreading.h"
#include "core/meterhistory.h"
#include "core/watermanagerreading.h"

#include "tests/support/fakebusdevice.h"
#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakestatefuldevice.h"

#include <QtTest>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    return fakeBytes(values);
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray array;
    for (float value : values)
        array += fakeFloat(value);
    return array;
}

template <typename T>
QString list(const T *values, int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << QString::number(values[i]);
    return texts.join(QLatin1Char(','));
}

QString readingText(const WaterMeterReading &r)
{
    return QString::asprintf("%d/%d=%.2f", r.year, r.month, double(r.value));
}

// A three-phase tariff for channel index `index`, `size` bytes long: season
// set 0 from November to March, a fixed charge of 255, mode 2, unit "EURO",
// set 0 thresholds 520/1200/2000 and set 1 65535/256/1, time-of-use prices
// 1.2.. and 2.2.., tier prices 1.0.. and 2.0...
QByteArray threePhaseTariff(int index, int size = 116)
{
    QByteArray c = bytes({index, 0xBC, 0xF8, 9, 9, 9, 11, 3, 255, 2}) + QByteArray("EURO");
    c += bytes({0x02, 0x08, 0x04, 0xB0, 0x07, 0xD0});
    c += floats({1.2f, 1.3f, 1.4f, 1.5f}) + floats({2.2f, 2.3f, 2.4f, 2.5f});
    c += floats({1.0f, 1.1f, 1.2f, 1.3f}) + floats({2.0f, 2.1f, 2.2f, 2.3f});
    c += QByteArray(110 - c.size(), char(0x55));
    c += bytes({0xFF, 0xFF, 0x01, 0x00, 0x00, 0x01});
    return c.left(size);
}

// A history reply for `channel` with its status and entries (year - 2000,
// month, hundredths); cut short by `shortBy`.
QByteArray history(int channel, int status, const QList<std::array<qint64, 3>> &entries, int shortBy = 0)
{
    QByteArray c = bytes({0x60, channel, status});
    for (int k = 0; k < 14; ++k) {
        const std::array<qint64, 3> e = k < entries.size() ? entries[k] : std::array<qint64, 3>{0, 0, 0};
        const quint32 v = quint32(e[2]);
        c += bytes({int(e[0]), int(e[1]), int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
    }
    c.chop(shortBy);
    return c;
}

// The named decoder's reading as text; "none" when it takes nothing from the packet.
QString decode(const QString &decoder, const BusReply &reply, int channel)
{
    const QString none = QStringLiteral("none");
    if (decoder == "clock") {
        const auto v = decodeMeterClockReply(reply);
        return v ? QString::asprintf("%d-%d-%d %d:%d:%d", v->year, v->month, v->day, v->hour, v->minute, v->second)
                 : none;
    }
    if (decoder == "phases") {
        const auto v = decodeMeterPhasesReply(reply);
        if (!v)
            return none;
        QString text = QString::number(v->phaseCount) + ':';
        for (int p = 0; p < 3; ++p)
            text += QString::asprintf(" %d-%d", v->subnetIds[p], v->deviceIds[p]);
        return text;
    }
    if (decoder == "seasons") {
        const auto v = decodeMeterSeasonsReply(reply);
        return v ? QStringLiteral("%1..%2").arg(v->start).arg(v->end) : none;
    }
    if (decoder == "rental") {
        const auto v = decodeMeterRentalReply(reply);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "mode") {
        const auto v = decodeMeterModeReply(reply);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "unit") {
        const auto v = decodeMeterPriceUnitReply(reply);
        return v ? QStringLiteral("set %1 '%2'").arg(v->season).arg(v->unit) : none;
    }
    if (decoder == "prices") {
        const auto v = decodeMeterPricesReply(reply);
        return v ? QStringLiteral("set %1 %2 %3")
                       .arg(v->season)
                       .arg(v->timeOfUse ? QStringLiteral("periods") : QStringLiteral("tiers"))
                       .arg(list(v->prices, 4))
                 : none;
    }
    if (decoder == "thresholds") {
        const auto v = decodeMeterThresholdsReply(reply);
        return v ? QStringLiteral("set %1 %2").arg(v->season).arg(list(v->thresholds, 3)) : none;
    }
    if (decoder == "periods") {
        const auto v = decodeMeterPeriodTableReply(reply);
        if (!v)
            return none;
        QStringList entries;
        for (const PeriodStart &e : v->entries)
            entries << QString::asprintf("%d@%d:%02d", e.kind, e.hour, e.minute);
        return entries.join(QLatin1Char(' '));
    }
    if (decoder == "live") {
        const auto v = decodeMeterLiveReply(reply);
        return v ? QStringLiteral("%1V %2A %3W").arg(v->voltage).arg(v->current).arg(v->power) : none;
    }
    if (decoder == "record") {
        const auto v = decodeMeterEnergyRecordReply(reply);
        return v ? QStringLiteral("%1: %2").arg(v->number).arg(list(v->kwh, 5)) : none;
    }
    if (decoder == "3p tariff") {
        const auto v = decodeThreePhaseTariffReply(reply, channel);
        if (!v)
            return none;
        return QStringLiteral("%1..%2 rental %3 mode %4 '%5' t %6/%7 tou %8/%9 tiers %10/%11")
            .arg(v->seasonStart)
            .arg(v->seasonEnd)
            .arg(v->rental)
            .arg(v->tariffMode)
            .arg(v->unit)
            .arg(list(v->thresholds[0], 3), list(v->thresholds[1], 3), list(v->touPrices[0], 4),
                 list(v->touPrices[1], 4), list(v->tierPrices[0], 4), list(v->tierPrices[1], 4));
    }
    if (decoder == "3p live") {
        const auto v = decodeThreePhaseLiveReply(reply, channel);
        return v ? QStringLiteral("%1V %2A %3W").arg(list(v->voltage, 3), list(v->current, 3), list(v->power, 3))
                 : none;
    }
    if (decoder == "3p record") {
        const auto v = decodeThreePhaseEnergyRecordReply(reply, channel);
        return v ? QStringLiteral("%1: %2").arg(v->number).arg(list(v->kwh, 5)) : none;
    }
    if (decoder == "tank") {
        const auto v = decodeWaterTankReply(reply, channel);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "water temperature") {
        const auto v = decodeWaterTemperatureReply(reply, channel);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "history") {
        const auto v = decodeWaterHistoryReply(reply, channel);
        if (!v)
            return none;
        static const char *const statuses[] = {"success", "offline", "time error", "no config"};
        QStringList stored;
        for (const WaterMeterReading &r : v->stored)
            stored << readingText(r);
        return QStringLiteral("%1 current %2 stored %3")
            .arg(QLatin1String(statuses[int(v->status)]))
            .arg(v->currentValid ? readingText(v->current) : QStringLiteral("-"))
            .arg(stored.join(QLatin1Char(',')));
    }
    return QStringLiteral("unknown decoder");
}

BusReply replyOf(const QByteArray &packet)
{
    BusReply reply;
    readBusReply(reinterpret_cast<const quint8 *>(packet.constData()), packet.size(), reply);
    return reply;
}

QByteArray packetOf(int opcode, const QByteArray &content)
{
    const quint8 ip[4] = {192, 0, 2, 2};
    return makeFakeBusPacket(ip, 1, 30, 0x0270, quint16(opcode), 1, 254, content);
}

const QStringList kMeterDecoders{"clock",   "phases",  "seasons", "rental",    "mode",    "unit",
                                 "prices",  "thresholds", "periods", "live",   "record",  "3p tariff",
                                 "3p live", "3p record"};

} // namespace

class TestMeterReplies : public QObject
{
    Q_OBJECT

private slots:
    void decoders_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reading");

        // The meter's clock: success mark, year - 2000, month, day, hour, minute, second.
        QTest::newRow("clock") << "clock" << 0 << 0xDA01 << bytes({0xF8, 26, 1, 15, 7, 30, 5}) << "2026-1-15 7:30:5";
        QTest::newRow("clock, highest bytes") << "clock" << 0 << 0xDA01 << bytes({0xF8, 255, 12, 31, 23, 59, 59})
                                              << "2255-12-31 23:59:59";
        // Passed on unchecked: the tile tells the user and takes the computer's date.
        QTest::newRow("clock with an impossible date") << "clock" << 0 << 0xDA01 << bytes({0xF8, 26, 13, 0, 7, 30, 0})
                                                       << "2026-13-0 7:30:0";
        QTest::newRow("clock cut after the month") << "clock" << 0 << 0xDA01 << bytes({0xF8, 26, 2})
                                                   << "2026-2-0 0:0:0";
        QTest::newRow("clock without success mark")
            << "clock" << 0 << 0xDA01 << bytes({0xF5, 26, 1, 15, 7, 30, 5}) << "none";
        QTest::newRow("clock of another opcode") << "clock" << 0 << 0x2011 << bytes({0xF8, 26, 1, 15, 7, 30, 5})
                                                 << "none";

        // Phase devices: three only when the meter says 3.
        QTest::newRow("three phases") << "phases" << 0 << 0x2011 << bytes({0xD2, 0xF8, 3, 1, 31, 2, 32, 255, 255})
                                      << "3: 1-31 2-32 255-255";
        QTest::newRow("two phases read as one") << "phases" << 0 << 0x2011
                                                << bytes({0xD2, 0xF8, 2, 1, 31, 2, 32, 3, 33})
                                                << "1: 1-31 2-32 3-33";
        QTest::newRow("phases cut after the first pair") << "phases" << 0 << 0x2011 << bytes({0xD2, 0xF8, 3, 1, 31})
                                                         << "3: 1-31 0-0 0-0";
        QTest::newRow("phases without success mark")
            << "phases" << 0 << 0x2011 << bytes({0xD2, 0xF5, 3, 1, 31, 2, 32, 3, 33}) << "none";
        QTest::newRow("phases of another opcode")
            << "phases" << 0 << 0x2025 << bytes({0xD2, 0xF8, 3, 1, 31, 2, 32, 3, 33}) << "none";

        // Settings: which one by the second byte, the success mark third.
        QTest::newRow("seasons") << "seasons" << 0 << 0x2011 << bytes({0xDC, 0x00, 0xF8, 11, 3}) << "11..3";
        QTest::newRow("seasons without success mark") << "seasons" << 0 << 0x2011 << bytes({0xDC, 0x00, 0, 11, 3})
                                                      << "none";
        QTest::newRow("rental") << "rental" << 0 << 0x2011 << bytes({0xDC, 0x01, 0xF8}) + floats({12.5f}) << "12.5";
        // 41 48 00 00 is 12.5; cut after its high bytes it still reads them as the high ones.
        QTest::newRow("rental cut after two bytes") << "rental" << 0 << 0x2011
                                                    << bytes({0xDC, 0x01, 0xF8, 0x41, 0x48}) << "12.5";
        QTest::newRow("rental cut after one byte") << "rental" << 0 << 0x2011 << bytes({0xDC, 0x01, 0xF8, 0x41})
                                                   << "8";
        QTest::newRow("rental, seasons' form") << "rental" << 0 << 0x2011 << bytes({0xDC, 0x00, 0xF8, 11, 3})
                                               << "none";
        QTest::newRow("mode time-of-use") << "mode" << 0 << 0x2011 << bytes({0xDC, 0x02, 0xF8, 1}) << "1";
        QTest::newRow("mode both") << "mode" << 0 << 0x2011 << bytes({0xDC, 0x02, 0xF8, 2}) << "2";
        QTest::newRow("mode 3 is tiered") << "mode" << 0 << 0x2011 << bytes({0xDC, 0x02, 0xF8, 3}) << "0";
        QTest::newRow("mode 0xFF is tiered") << "mode" << 0 << 0x2011 << bytes({0xDC, 0x02, 0xF8, 0xFF}) << "0";
        QTest::newRow("mode without success mark") << "mode" << 0 << 0x2011 << bytes({0xDC, 0x02, 0xF5, 1})
                                                   << "none";

        // Price unit and prices: season set, kind, success mark.
        QTest::newRow("unit") << "unit" << 0 << 0x2011 << bytes({0xD4, 0, 2, 0xF8, 'E', 'U', 'R'}) << "set 0 'EUR'";
        QTest::newRow("unit of set 1 ends at a byte out of range")
            << "unit" << 0 << 0x2011 << bytes({0xD4, 1, 2, 0xF8, 'U', 'S', 0x7F}) << "set 1 'US'";
        QTest::newRow("unit of three 0xFF is empty") << "unit" << 0 << 0x2011
                                                     << bytes({0xD4, 0, 2, 0xF8, 0xFF, 0xFF, 0xFF}) << "set 0 ''";
        QTest::newRow("unit, at most three characters")
            << "unit" << 0 << 0x2011 << bytes({0xD4, 0, 2, 0xF8, 'E', 'U', 'R', 'O'}) << "set 0 'EUR'";
        QTest::newRow("unit without success mark") << "unit" << 0 << 0x2011
                                                   << bytes({0xD4, 0, 2, 0xF5, 'E', 'U', 'R'}) << "none";
        QTest::newRow("tier prices") << "prices" << 0 << 0x2011
                                     << bytes({0xD4, 0, 0, 0xF8}) + floats({1.0f, 1.5f, 2.0f, 3.0f})
                                     << "set 0 tiers 1,1.5,2,3";
        QTest::newRow("period prices of set 1") << "prices" << 0 << 0x2011
                                                << bytes({0xD4, 1, 1, 0xF8}) + floats({1.2f, 0.9f, -0.6f, 0.3f})
                                                << "set 1 periods 1.2,0.9,-0.6,0.3";
        QTest::newRow("prices cut after two") << "prices" << 0 << 0x2011
                                              << bytes({0xD4, 0, 0, 0xF8}) + floats({1.0f, 1.5f})
                                              << "set 0 tiers 1,1.5,0,0";
        QTest::newRow("prices of kind 3") << "prices" << 0 << 0x2011
                                          << bytes({0xD4, 0, 3, 0xF8}) + floats({1.0f, 1.5f, 2.0f, 3.0f}) << "none";
        QTest::newRow("prices, unit's form") << "prices" << 0 << 0x2011 << bytes({0xD4, 0, 2, 0xF8, 'E', 'U', 'R'})
                                             << "none";
        QTest::newRow("prices without success mark")
            << "prices" << 0 << 0x2011 << bytes({0xD4, 0, 0, 0xF5}) + floats({1.0f, 1.5f, 2.0f, 3.0f}) << "none";

        // Thresholds: unsigned, high byte first.
        QTest::newRow("thresholds") << "thresholds" << 0 << 0x2011
                                    << bytes({0xD8, 0, 0xF8, 0x02, 0x08, 0x04, 0xB0, 0x07, 0xD0})
                                    << "set 0 520,1200,2000";
        QTest::newRow("thresholds at their ends") << "thresholds" << 0 << 0x2011
                                                  << bytes({0xD8, 1, 0xF8, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x01})
                                                  << "set 1 65535,256,1";
        QTest::newRow("thresholds cut in the second") << "thresholds" << 0 << 0x2011
                                                      << bytes({0xD8, 0, 0xF8, 0x02, 0x08, 0x04})
                                                      << "set 0 520,1024,0";
        QTest::newRow("thresholds without success mark")
            << "thresholds" << 0 << 0x2011 << bytes({0xD8, 0, 0, 0x02, 0x08, 0x04, 0xB0, 0x07, 0xD0}) << "none";

        // Time-of-use timetable: ten entries of kind, hour, minute.
        const QString emptyEntries = QStringLiteral(" 0@0:00").repeated(7);
        QTest::newRow("period table") << "periods" << 0 << 0x2011
                                      << bytes({0xC9, 0xF8, 2, 6, 0, 1, 8, 0, 4, 22, 30}) + QByteArray(21, 0)
                                      << "2@6:00 1@8:00 4@22:30" + emptyEntries;
        QTest::newRow("period table cut short") << "periods" << 0 << 0x2011
                                                << bytes({0xC9, 0xF8, 2, 6, 0, 1, 8, 0, 4, 22, 30})
                                                << "2@6:00 1@8:00 4@22:30" + emptyEntries;
        QTest::newRow("period table without success mark")
            << "periods" << 0 << 0x2011 << bytes({0xC9, 0, 2, 6, 0, 1, 8, 0, 4, 22, 30}) << "none";

        QTest::newRow("live values") << "live" << 0 << 0x2011
                                     << bytes({0x01, 0xF8}) + floats({230.5f, 5.25f, -1000.0f})
                                     << "230.5V 5.25A -1000W";
        QTest::newRow("live values without success mark")
            << "live" << 0 << 0x2011 << bytes({0x01, 0xF5}) + floats({230.5f, 5.25f, 1000.0f}) << "none";

        // Energy records 3 to 15 only.
        const QByteArray kwh = floats({10500.5f, 4000, 3000, 2000, 1500.5f});
        QTest::newRow("record 3") << "record" << 0 << 0x2011 << bytes({3, 0xF8}) + kwh
                                  << "3: 10500.5,4000,3000,2000,1500.5";
        QTest::newRow("record 15") << "record" << 0 << 0x2011 << bytes({15, 0xF8}) + kwh
                                   << "15: 10500.5,4000,3000,2000,1500.5";
        QTest::newRow("record 2") << "record" << 0 << 0x2011 << bytes({2, 0xF8}) + kwh << "none";
        QTest::newRow("record 16") << "record" << 0 << 0x2011 << bytes({16, 0xF8}) + kwh << "none";
        QTest::newRow("record without success mark") << "record" << 0 << 0x2011 << bytes({3, 0xF5}) + kwh << "none";
        QTest::newRow("record cut after the total") << "record" << 0 << 0x2011
                                                    << bytes({3, 0xF8}) + floats({10500.5f}) << "3: 10500.5,0,0,0,0";

        // Three-phase meter, channel 2: the index 1 first.
        const QString tariff = "11..3 rental 255 mode 2 'EURO' t 520,1200,2000/65535,256,1 tou 1.2,1.3,1.4,1.5/"
                               "2.2,2.3,2.4,2.5 tiers 1,1.1,1.2,1.3/2,2.1,2.2,2.3";
        QTest::newRow("3p tariff") << "3p tariff" << 2 << 0x2011 << threePhaseTariff(1) << tariff;
        QTest::newRow("3p tariff longer than needed")
            << "3p tariff" << 2 << 0x2011 << threePhaseTariff(1) + QByteArray(10, 0x7F) << tariff;
        // Cut by one byte, set 1's last threshold would read as zero.
        QTest::newRow("3p tariff one byte short") << "3p tariff" << 2 << 0x2011 << threePhaseTariff(1, 115)
                                                  << "none";
        QTest::newRow("3p tariff of another channel") << "3p tariff" << 2 << 0x2011 << threePhaseTariff(0) << "none";
        QTest::newRow("3p tariff of channel 1") << "3p tariff" << 1 << 0x2011 << threePhaseTariff(0) << tariff;
        QByteArray failed = threePhaseTariff(1);
        failed[2] = char(0xF5);
        QTest::newRow("3p tariff without success mark") << "3p tariff" << 2 << 0x2011 << failed << "none";
        QTest::newRow("3p live") << "3p live" << 2 << 0x2011
                                 << bytes({1, 0x65, 0xF8}) + floats({230, 231, 232, 1, 2, 3, 100, 200, 300})
                                 << "230,231,232V 1,2,3A 100,200,300W";
        QTest::newRow("3p live of another channel")
            << "3p live" << 2 << 0x2011 << bytes({2, 0x65, 0xF8}) + floats({230, 231, 232, 1, 2, 3, 100, 200, 300})
            << "none";
        QTest::newRow("3p record 3") << "3p record" << 2 << 0x2011 << bytes({1, 103, 0xF8}) + kwh
                                     << "3: 10500.5,4000,3000,2000,1500.5";
        QTest::newRow("3p record 15") << "3p record" << 2 << 0x2011 << bytes({1, 115, 0xF8}) + kwh
                                      << "15: 10500.5,4000,3000,2000,1500.5";
        QTest::newRow("3p record 2") << "3p record" << 2 << 0x2011 << bytes({1, 102, 0xF8}) + kwh << "none";
        QTest::newRow("3p record 16") << "3p record" << 2 << 0x2011 << bytes({1, 116, 0xF8}) + kwh << "none";
        QTest::newRow("3p record without success mark") << "3p record" << 2 << 0x2011
                                                        << bytes({1, 103, 0}) + kwh << "none";
        // A single-address meter's record 3 is no three-phase record.
        QTest::newRow("3p record, single meter's form") << "3p record" << 1 << 0x2011 << bytes({3, 0xF8}) + kwh
                                                        << "none";

        // Water manager: the tank input, the count of inputs first; unsigned readings.
        QTest::newRow("tank input 2") << "tank" << 2 << 0xEF01 << bytes({3, 10, 57, 255}) << "57";
        QTest::newRow("tank input 3, highest reading") << "tank" << 3 << 0xEF01 << bytes({3, 10, 57, 255}) << "255";
        QTest::newRow("tank input beyond the count") << "tank" << 4 << 0xEF01 << bytes({3, 10, 57, 255, 9}) << "none";
        QTest::newRow("tank input of another opcode") << "tank" << 2 << 0xEF00 << bytes({3, 10, 57, 255}) << "none";
        // The temperatures are signed, one byte per sensor channel after a 0.
        QTest::newRow("water temperature") << "water temperature" << 1 << 0xE3E8 << bytes({0, 23, 0xF6}) << "23";
        QTest::newRow("water temperature below 0") << "water temperature" << 2 << 0xE3E8 << bytes({0, 23, 0xF6})
                                                   << "-10";
        QTest::newRow("water temperature 127") << "water temperature" << 1 << 0xE3E8 << bytes({0, 0x7F}) << "127";
        QTest::newRow("water temperature -128") << "water temperature" << 1 << 0xE3E8 << bytes({0, 0x80}) << "-128";
        QTest::newRow("water temperature beyond the content")
            << "water temperature" << 3 << 0xE3E8 << bytes({0, 23, 0xF6}) << "none";
        QTest::newRow("water temperature of another kind")
            << "water temperature" << 1 << 0xE3E8 << bytes({1, 23, 0xF6}) << "none";
        QTest::newRow("water temperature of another opcode")
            << "water temperature" << 1 << 0xE3E7 << bytes({0, 23, 0xF6}) << "none";

        // History: 0x60, channel, status, 14 entries with signed hundredths, high byte first.
        const QList<std::array<qint64, 3>> entries{{24, 5, 14030}, {24, 3, 10000}, {24, 4, 13050}, {24, 5, 12500}};
        const QString readings = "current 2024/5=140.30 stored 2024/3=100.00,2024/4=130.50,2024/5=125.00";
        QTest::newRow("history") << "history" << 1 << 0x2025 << history(1, 0xF8, entries) << "success " + readings;
        QTest::newRow("history, meter offline F6") << "history" << 1 << 0x2025 << history(1, 0xF6, entries)
                                                   << "offline " + readings;
        QTest::newRow("history, meter offline F7") << "history" << 1 << 0x2025 << history(1, 0xF7, entries)
                                                   << "offline " + readings;
        QTest::newRow("history, time error") << "history" << 1 << 0x2025 << history(1, 0xF4, entries)
                                             << "time error current - stored ";
        QTest::newRow("history, no configuration") << "history" << 1 << 0x2025 << history(1, 0x01, entries)
                                                   << "no config current - stored ";
        QTest::newRow("history of another channel") << "history" << 2 << 0x2025 << history(1, 0xF8, entries)
                                                     << "none";
        QTest::newRow("history of another query")
            << "history" << 1 << 0x2025 << bytes({0x61}) + history(1, 0xF8, entries).mid(1) << "none";
        QTest::newRow("history of another opcode") << "history" << 1 << 0x2011 << history(1, 0xF8, entries)
                                                   << "none";
        // The highest reading, and negative ones (bit 31 set) dropped.
        QTest::newRow("history, highest and negative readings")
            << "history" << 1 << 0x2025
            << history(1, 0xF8, {{24, 5, 0x7FFFFFFF}, {24, 3, -1}, {24, 4, qint64(0x80000000)}, {24, 4, 0x01000000}})
            << "success current 2024/5=21474836.00 stored 2024/4=167772.16";
        QTest::newRow("history, empty year and month dropped")
            << "history" << 1 << 0x2025 << history(1, 0xF8, {{0, 5, 100}, {24, 0, 100}, {24, 4, 200}})
            << "success current - stored 2024/4=2.00";
        // Only whole entries are read: a cut one would take its bytes from the checksum.
        QTest::newRow("history with its last entry cut")
            << "history" << 1 << 0x2025 << history(1, 0xF8, entries, 63)
            << "success current 2024/5=140.30 stored 2024/3=100.00,2024/4=130.50";
        QTest::newRow("history of its head only") << "history" << 1 << 0x2025 << bytes({0x60, 1, 0xF8})
                                                  << "success current - stored ";
    }

    void decoders()
    {
        QFETCH(QString, decoder);
        QFETCH(int, channel);
        QFETCH(int, opcode);
        QFETCH(QByteArray, content);
        QFETCH(QString, reading);
        const QByteArray packet = packetOf(opcode, content);
        const BusReply reply = replyOf(packet);
        QVERIFY(reply.frame);
        QCOMPARE(decode(decoder, reply, channel), reading);
    }

    // The meter tile tries the decoders in turn on every 0x2011: each reply
    // form must be taken by its own decoder and by no other.
    void meterDecodersTakeOnlyTheirForm()
    {
        const QByteArray kwh = floats({1, 2, 3, 4, 5});
        const QList<QPair<QString, QByteArray>> replies{
            {"phases", bytes({0xD2, 0xF8, 3, 1, 31, 1, 32, 1, 33})},
            {"seasons", bytes({0xDC, 0x00, 0xF8, 11, 3})},
            {"rental", bytes({0xDC, 0x01, 0xF8}) + floats({10})},
            {"mode", bytes({0xDC, 0x02, 0xF8, 1})},
            {"unit", bytes({0xD4, 1, 2, 0xF8, 'U', 'S', 'D'})},
            {"prices", bytes({0xD4, 1, 0, 0xF8}) + kwh},
            {"prices", bytes({0xD4, 1, 1, 0xF8}) + kwh},
            {"thresholds", bytes({0xD8, 1, 0xF8, 0, 1, 0, 2, 0, 3})},
            {"periods", bytes({0xC9, 0xF8, 1, 0, 0})},
            {"live", bytes({0x01, 0xF8}) + kwh},
            {"record", bytes({3, 0xF8}) + kwh},
            {"record", bytes({15, 0xF8}) + kwh},
            // Channel 2: the first byte 1 is also the query byte of the live values.
            {"3p tariff", threePhaseTariff(1)},
            {"3p live", bytes({1, 0x65, 0xF8}) + kwh + kwh},
            {"3p record", bytes({1, 103, 0xF8}) + kwh},
        };
        for (const auto &owned : replies) {
            const QByteArray packet = packetOf(0x2011, owned.second);
            const BusReply reply = replyOf(packet);
            QVERIFY(reply.frame);
            for (const QString &decoder : kMeterDecoders) {
                const bool taken = decode(decoder, reply, 2) != QStringLiteral("none");
                QVERIFY2(taken == (decoder == owned.first),
                         qPrintable(QStringLiteral("%1 reply, %2 decoder").arg(owned.first, decoder)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMeterReplies)
#include "tst_meterreplies.moc"
