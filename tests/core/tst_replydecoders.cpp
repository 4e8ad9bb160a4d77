// The decoders of the replies that tell a device's state: each takes its reply
// only in its own form (opcode, length, success mark, index) and reads its
// fields from the right bytes; any other packet gives no state.

#include "core/busreply.h"
#include "core/climatecommands.h"
#include "core/lightcommands.h"
#include "core/opcodes.h"

#include "tests/support/fakebusdevice.h"

#include <QtTest>

namespace {

// Each value goes through quint8 before char, so 0xF8 keeps its bit pattern on platforms where
// char is signed. Only the low eight bits survive: 256 would be stored as 0.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array += char(quint8(value));
    return array;
}

// An empty optional prints as "-", which keeps "no value" apart from a real 0 in the compared
// text.
QString text(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The array arrives as a bare pointer, so n must not exceed its real length; nothing here can
// check that.
QString list(const int *values, int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << QString::number(values[i]);
    return texts.join(QLatin1Char(','));
}

// The named decoder's state as text; "none" when it takes no state from the packet.
QString decode(const QString &decoder, const BusReply &reply, int channel)
{
    const QString none = QStringLiteral("none");
    // The decoder names are plain strings shared with the test rows and the list in
    // decodersTakeOnlyTheirOpcode(). A name changed here must change there too.
    if (decoder == "version") {
        const auto v = decodeVersionReply(reply);
        // The type is padded to four hex digits, so 0x0258 prints as "0258". An empty text still
        // leaves the space after it, which the row of 0xFF bytes expects.
        return v ? QStringLiteral("%1 %2").arg(v->type, 4, 16, QLatin1Char('0')).arg(QString::fromLatin1(v->text))
                 : none;
    }
    if (decoder == "level") {
        const auto v = decodeLevelReply(reply);
        return v ? QStringLiteral("channel %1 level %2").arg(v->channel).arg(v->level) : none;
    }
    if (decoder == "channel status") {
        // The requested channel picks one level out of the reply, so the result is a bare number.
        // The level and colour decoders instead take the channel from the reply itself and ignore
        // the argument.
        const auto v = decodeChannelStatusReply(reply, channel);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "colour") {
        const auto v = decodeColorLightReply(reply);
        return v ? QStringLiteral("channel %1 levels %2").arg(v->channel).arg(list(v->levels, 3)) : none;
    }
    if (decoder == "scene") {
        const auto v = decodeSceneReply(reply);
        return v ? QStringLiteral("area %1 scene %2").arg(v->area).arg(v->scene) : none;
    }
    if (decoder == "unit") {
        const auto v = decodeTemperatureUnitReply(reply);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "ac function") {
        // Both forms end up as flags, one per speed and mode. The channel form sends the flags
        // themselves; the plain form sends counted codes, so 2,1,3 sets flags 1 and 3 and gives
        // fans 0,1,0,1. The "listed" prefix shows which form was recognised.
        const auto v = decodeAcFunctionReply(reply, channel);
        return v ? QStringLiteral("%1fans %2 modes %3")
                       .arg(v->listed ? QStringLiteral("listed ") : QString())
                       .arg(list(v->fans, 4), list(v->modes, 5))
                 : none;
    }
    if (decoder == "ac limits") {
        const auto v = decodeAcLimitsReply(reply, channel);
        // Low and high limits alternate in the packet but are printed as two groups:
        // 16,30,17,31,18,32 becomes "16,17,18/30,31,32". A decoder that mixed up the pairs would
        // show at once.
        return v ? list(v->low, 3) + '/' + list(v->high, 3) : none;
    }
    if (decoder == "ac state") {
        const auto v = decodeAcStateReply(reply, channel);
        if (!v)
            return none;
        // This order is the contract with the expected strings of the state rows. Mode and speed
        // share one byte in the packet but are printed apart.
        const int fields[] = {v->status,          v->coolTemperature, v->mode,
                              v->speed,           v->roomTemperature, v->heatTemperature,
                              v->autoTemperature, v->dryTemperature};
        return list(fields, 8);
    }
    if (decoder == "sensor") {
        // The value is read as a signed byte: 0xFB is 251 unsigned, and 251 - 256 gives the -5
        // that the room sensor row expects.
        const auto v = decodeTemperatureSensorReply(reply);
        return v ? QString::number(*v) : none;
    }
    if (decoder == "fh limits") {
        const auto v = decodeFloorHeatLimitsReply(reply, channel);
        return v ? QStringLiteral("%1..%2").arg(v->low).arg(v->high) : none;
    }
    if (decoder == "fh state") {
        const auto v = decodeFloorHeatStateReply(reply, channel);
        // The set temperature is optional because it depends on the mode, so it goes through
        // text() while the other fields are always printed.
        return v ? QStringLiteral("%1,%2,%3 mode %4 set %5")
                       .arg(v->temperatureUnit)
                       .arg(v->roomTemperature)
                       .arg(v->status)
                       .arg(v->mode)
                       .arg(text(v->setTemperature))
                 : none;
    }
    if (decoder == "fh set") {
        const auto v = decodeFloorHeatSetReply(reply, channel);
        if (!v)
            return none;
        // Whatever kind is not Power is labelled a temperature, so a further kind of setting would
        // need its own branch here.
        return (v->kind == FloorHeatSetting::Power ? QStringLiteral("power ") : QStringLiteral("temperature "))
            + QString::number(v->value);
    }
    // No row expects this text, so a misspelt decoder name fails its test instead of passing as
    // "none".
    return QStringLiteral("unknown decoder");
}

} // namespace

// Two checks complement each other: decoders() runs once per row of decoders_data(), which Qt Test
// pairs with it by the _data suffix, and decodersTakeOnlyTheirOpcode() hands each reply to all the
// decoders that do not own it.
class TestReplyDecoders : public QObject
{
    Q_OBJECT

private slots:
    // The channel column counts from 1, while the index inside the climate replies counts from 0:
    // channel 2 goes with index byte 1. The light rows carry the channel number unchanged.
    void decoders_data()
    {
        // Each row must stream its values in this order and with these types, and decoders()
        // fetches them by these names. Opcodes are held as int because the hex literals in the
        // rows are ints.
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("state");

        // Model and firmware: the source type and the printable start of the content.
        QTest::newRow("version") << "version" << 1 << 0xEFFE << QByteArray("V2.05") << "0258 V2.05";
        // The escape \x01 ends at the "t" because that is no hex digit. A tail starting with a
        // letter from a to f would be swallowed into the escape.
        QTest::newRow("version text ends at a control byte")
            << "version" << 1 << 0xEFFE << QByteArray("V1.2\x01tail") << "0258 V1.2";
        // Bytes of 0xFF are not printable, so the text is empty, yet the reply still counts: the
        // expected state is the type and a trailing space, not "none".
        QTest::newRow("version all 0xFF") << "version" << 1 << 0xEFFE << QByteArray(8, char(0xFF)) << "0258 ";
        QTest::newRow("version of another opcode") << "version" << 1 << 0xEFFD << QByteArray("V2.05") << "none";

        // Lights: channel, success mark, level.
        QTest::newRow("level") << "level" << 3 << 0x0032 << bytes({3, 0xF8, 55}) << "channel 3 level 55";
        // Channel and level are well formed here; the 0xF5 where 0xF8 belongs is the sole reason
        // to refuse the reply.
        QTest::newRow("level without success byte") << "level" << 3 << 0x0032 << bytes({3, 0xF5, 55}) << "none";
        QTest::newRow("level of another opcode") << "level" << 3 << 0x0034 << bytes({3, 0xF8, 55}) << "none";
        // The channel count, then one level per channel.
        QTest::newRow("channel status") << "channel status" << 3 << 0x0034 << bytes({3, 10, 20, 30}) << "30";
        // The count takes byte 0, so the level of channel n sits at byte n: channel 1 reads 100
        // here, and channel 3 reads 30 in the row above.
        QTest::newRow("channel status, first channel") << "channel status" << 1 << 0x0034 << bytes({2, 100, 50})
                                                      << "100";
        // Channel 3 would need byte 3, but a reply with a count of 2 ends at byte 2. The decoder
        // must refuse rather than read past the end.
        QTest::newRow("channel status with fewer channels than asked")
            << "channel status" << 3 << 0x0034 << bytes({2, 10, 20}) << "none";
        QTest::newRow("channel status of another opcode")
            << "channel status" << 3 << 0x0032 << bytes({3, 10, 20, 30}) << "none";
        // Success mark, channel, three bytes not read, three levels.
        QTest::newRow("colour read answer") << "colour" << 1 << 0x2037 << bytes({0xF8, 1, 9, 9, 9, 50, 80, 240})
                                            << "channel 1 levels 50,80,240";
        // The command's answer has the same layout as the read answer, so one decoder serves both
        // opcodes. The filler 9s would turn up among the levels if the offsets slipped.
        QTest::newRow("colour command answer") << "colour" << 1 << 0x2035 << bytes({0xF8, 1, 9, 9, 9, 50, 80, 240})
                                               << "channel 1 levels 50,80,240";
        QTest::newRow("colour answer without success byte")
            << "colour" << 1 << 0x2037 << bytes({0, 1, 9, 9, 9, 50, 80, 240}) << "none";
        QTest::newRow("scene") << "scene" << 2 << 0x0003 << bytes({2, 5}) << "area 2 scene 5";
        QTest::newRow("scene of another opcode") << "scene" << 2 << 0x0032 << bytes({2, 5}) << "none";

        // Air conditioners.
        QTest::newRow("unit") << "unit" << 1 << 0xE121 << bytes({1}) << "1";
        // An empty unit reply has no unit; nothing is read from beyond it.
        QTest::newRow("empty unit reply") << "unit" << 1 << 0xE121 << QByteArray() << "none";

        // Behind the mark and index 1 come four speed flags (bytes 2 to 5) and five mode flags
        // (bytes 6 to 10). The twelfth byte is not shown in the state but counts towards the
        // length.
        QTest::newRow("function, channel form")
            << "ac function" << 2 << 0xE125 << bytes({0xF8, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0})
            << "fans 1,1,0,0 modes 1,0,1,0,1";
        QTest::newRow("function, channel form of another index")
            << "ac function" << 2 << 0xE125 << bytes({0xF8, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0}) << "none";
        QTest::newRow("function, channel form without success mark")
            << "ac function" << 2 << 0xE125 << bytes({0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0}) << "none";
        // All nine flags are present, but the reply has 11 bytes instead of 12. That is also the
        // length of the plain form, which must not step in for channel 2.
        QTest::newRow("function, channel form one byte short")
            << "ac function" << 2 << 0xE125 << bytes({0xF8, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1}) << "none";
        // Counted code lists; a code outside the list of modes is skipped.
        QTest::newRow("function, plain form") << "ac function" << 1 << 0xE125
                                              << bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0})
                                              << "listed fans 0,1,0,1 modes 1,0,0,1,0";
        // The counts cap the lists at four speeds and five modes.
        QTest::newRow("function, plain form with counts above the room")
            << "ac function" << 1 << 0xE125 << bytes({9, 0, 1, 2, 3, 9, 0, 1, 2, 3, 4})
            << "listed fans 1,1,1,1 modes 1,1,1,1,1";
        // These are the bytes of the plain form row with one zero added. Twelve bytes is the
        // length of the channel form, but the leading 2 is no success mark.
        QTest::newRow("function, plain form of the wrong length")
            << "ac function" << 1 << 0xE125 << bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0, 0}) << "none";
        // The plain form carries no index, so nothing in it could tell channel 2 apart; it is
        // taken for channel 1 alone.
        QTest::newRow("function, plain form for channel 2")
            << "ac function" << 2 << 0xE125 << bytes({2, 1, 3, 0, 0, 3, 0, 3, 9, 0, 0}) << "none";

        // The low and high limits start at byte 2, behind the mark and the index. In the plain
        // form the same pairs start at byte 0.
        QTest::newRow("limits, channel form") << "ac limits" << 2 << 0x1901
                                              << bytes({0xF8, 1, 16, 30, 17, 31, 18, 32, 0, 0}) << "16,17,18/30,31,32";
        QTest::newRow("limits, channel form of another index")
            << "ac limits" << 2 << 0x1901 << bytes({0xF8, 0, 16, 30, 17, 31, 18, 32, 0, 0}) << "none";
        QTest::newRow("limits, plain form") << "ac limits" << 1 << 0x1901 << bytes({16, 30, 17, 31, 18, 32, 0, 0, 0})
                                            << "16,17,18/30,31,32";
        QTest::newRow("limits, plain form for channel 2")
            << "ac limits" << 2 << 0x1901 << bytes({16, 30, 17, 31, 18, 32, 0, 0, 0}) << "none";

        // Status, cool, mode x 16 + speed, -, room, heat, -, auto, dry.
        const QByteArray fields = bytes({1, 28, 0x12, 0, 20, 21, 0, 23, 19, 0});
        // Ten bytes give eight values: 0x12 splits into mode 1 and speed 2, and the two bytes
        // marked "-" are dropped. The rows below reuse this text, so they differ only in what
        // precedes the fields.
        const QString after = "1,28,1,2,20,21,23,19";
        QTest::newRow("state, channel form") << "ac state" << 2 << 0xE0ED << bytes({0xF8, 1}) + fields << after;
        // The channel form also serves the first air conditioner.
        QTest::newRow("state, channel form on channel 1") << "ac state" << 1 << 0xE0ED << bytes({0xF8, 0}) + fields
                                                          << after;
        QTest::newRow("state, plain form") << "ac state" << 1 << 0xE0ED << fields << after;
        QTest::newRow("state, plain form for channel 2") << "ac state" << 2 << 0xE0ED << fields << "none";
        QTest::newRow("state, channel form of another index")
            << "ac state" << 2 << 0xE0ED << bytes({0xF8, 0}) + fields << "none";
        // The same bytes give a state for channel 1, so the refusal rests on the channel number
        // alone.
        QTest::newRow("state of channel 0") << "ac state" << 0 << 0xE0ED << fields << "none";
        QTest::newRow("set answer, channel form") << "ac state" << 2 << 0xE0EF << bytes({0xF8, 1}) + fields << after;
        // The set answer for channel 1 has the mark but no index, so the fields start at byte 1;
        // for channel 2 they start at byte 2.
        QTest::newRow("set answer, channel 1") << "ac state" << 1 << 0xE0EF << bytes({0xF8}) + fields << after;
        QTest::newRow("set answer, channel 1 without success mark")
            << "ac state" << 1 << 0xE0EF << bytes({0}) + fields << "none";
        // Unlike the read reply, the set answer does not take the indexed form on channel 1. Read
        // in the layout of channel 1, the index byte would become the status and shift every field
        // by one.
        QTest::newRow("set answer, channel form on channel 1")
            << "ac state" << 1 << 0xE0EF << bytes({0xF8, 0}) + fields << "none";

        // The sensor's temperatures are signed.
        QTest::newRow("room sensor") << "sensor" << 1 << 0xE3E8 << bytes({0, 0xFB}) << "-5";
        QTest::newRow("room sensor of another kind") << "sensor" << 1 << 0xE3E8 << bytes({1, 20}) << "none";
        // The first byte is the accepted kind, but the temperature is absent, so the decoder must
        // check the length before it reads byte 1.
        QTest::newRow("room sensor without its value") << "sensor" << 1 << 0xE3E8 << bytes({0}) << "none";

        // Floor heatings.
        QTest::newRow("limits, indexed") << "fh limits" << 2 << 0xA13F << bytes({1, 0xF8, 12, 32, 0, 0}) << "12..32";
        // Floor heatings put the index before the mark, the reverse of the air conditioners.
        // Without an index the mark moves to byte 0 and the limits to bytes 1 and 2.
        QTest::newRow("limits, plain") << "fh limits" << 1 << 0xA13F << bytes({0xF8, 12, 32, 0, 0}) << "12..32";
        // Index 2 belongs to channel 3. The row catches a decoder that compares the index with the
        // channel number itself.
        QTest::newRow("fh limits of another index") << "fh limits" << 2 << 0xA13F << bytes({2, 0xF8, 12, 32, 0, 0})
                                                    << "none";
        QTest::newRow("fh limits without success mark") << "fh limits" << 1 << 0xA13F << bytes({0, 12, 32, 0, 0})
                                                        << "none";
        QTest::newRow("fh limits, plain form for channel 2")
            << "fh limits" << 2 << 0xA13F << bytes({0xF8, 12, 32, 0, 0}) << "none";
        // Unit, room, status, mode, then the set temperatures of modes 1 to 4.
        QTest::newRow("fh state, indexed, mode 3") << "fh state" << 2 << 0x1945
                                                   << bytes({1, 1, 22, 1, 3, 20, 21, 27, 23}) << "1,22,1 mode 3 set 27";
        // The mode picks one of the four set temperatures at the end: mode 1 takes the first, 20,
        // and mode 4 takes the last, 23.
        QTest::newRow("fh state, plain, mode 1") << "fh state" << 1 << 0x1945 << bytes({0, 22, 0, 1, 20, 21, 27, 23})
                                                 << "0,22,0 mode 1 set 20";
        QTest::newRow("fh state, mode 4") << "fh state" << 1 << 0x1945 << bytes({0, 22, 0, 4, 20, 21, 27, 23})
                                          << "0,22,0 mode 4 set 23";
        // Mode 0 selects none of the four set temperatures. The rest of the state is still
        // reported, with an empty set temperature.
        QTest::newRow("fh state, mode 0 has no set temperature")
            << "fh state" << 1 << 0x1945 << bytes({0, 22, 1, 0, 20, 21, 27, 23}) << "0,22,1 mode 0 set -";
        // Nine bytes mean a leading index, eight mean none. Read as the plain form, this reply
        // would give room temperature 0 and status 22.
        QTest::newRow("fh state, indexed form on channel 1")
            << "fh state" << 1 << 0x1945 << bytes({0, 0, 22, 1, 2, 20, 21, 27, 23}) << "0,22,1 mode 2 set 21";
        QTest::newRow("fh state, plain form for channel 2")
            << "fh state" << 2 << 0x1945 << bytes({0, 22, 1, 1, 20, 21, 27, 23}) << "none";
        QTest::newRow("fh state of channel 0") << "fh state" << 0 << 0x1945 << bytes({0, 22, 1, 1, 20, 21, 27, 23})
                                               << "none";
        // A set answer reports one setting.
        QTest::newRow("power answer, indexed") << "fh set" << 2 << 0xE3D9 << bytes({0x23, 0x14, 0}) << "power 0";
        // The plain answer is the setting and its value: 0x18 is reported as temperature, 0x14 as
        // power. The indexed form puts one more byte in front.
        QTest::newRow("temperature answer, plain") << "fh set" << 1 << 0xE3D9 << bytes({0x18, 23})
                                                   << "temperature 23";
        // 0x15 is neither of the two accepted settings, so its value must not be reported as one
        // of them.
        QTest::newRow("answer of another setting") << "fh set" << 1 << 0xE3D9 << bytes({0x15, 23}) << "none";
        QTest::newRow("indexed answer without its mark") << "fh set" << 2 << 0xE3D9 << bytes({0x24, 0x14, 0})
                                                         << "none";
        QTest::newRow("plain answer for channel 2") << "fh set" << 2 << 0xE3D9 << bytes({0x18, 23}) << "none";
    }

    void decoders()
    {
        QFETCH(QString, decoder);
        QFETCH(int, channel);
        QFETCH(int, opcode);
        QFETCH(QByteArray, content);
        QFETCH(QString, state);
        const quint8 ip[4] = {192, 0, 2, 2};
        // The type 0x0258 given here is what the version rows expect as "0258". The packet is a
        // named local, so the pointer passed to readBusReply() stays valid until the comparison is
        // done.
        const QByteArray packet = makeFakeBusPacket(ip, 1, 20, 0x0258, quint16(opcode), 1, 254, content);
        BusReply reply;
        QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(packet.constData()), packet.size(), reply));
        // Comparing text lets one table serve decoders with different result types, and a failure
        // prints both states in readable form.
        QCOMPARE(decode(decoder, reply, channel), state);
    }

    // Every state reply is taken by its own decoder only: a decoder handed
    // another one's reply gives nothing, so a tile may try them in turn.
    void decodersTakeOnlyTheirOpcode()
    {
        // The position links this list to the opcodes below: decoders[i] owns opcodes[i]. A new
        // decoder needs an entry at the same place in both lists, or the owners shift.
        const QStringList decoders{"version", "level",    "channel status", "colour",   "scene",
                                   "unit",    "ac function", "ac limits",   "ac state", "sensor",
                                   "fh limits", "fh state", "fh set"};
        const QList<QList<int>> opcodes{{0xEFFE},         {0x0032}, {0x0034}, {0x2035, 0x2037}, {0x0003},
                                        {0xE121},         {0xE125}, {0x1901}, {0xE0ED, 0xE0EF}, {0xE3E8},
                                        {0xA13F},         {0x1945}, {0xE3D9}};
        // With 0xF8 in every byte, a check for the success mark passes wherever the mark is
        // expected, so a decoder cannot rely on that check to refuse another one's reply.
        const QByteArray content(12, char(0xF8));
        for (int owner = 0; owner < decoders.size(); ++owner) {
            for (int opcode : opcodes[owner]) {
                const quint8 ip[4] = {192, 0, 2, 2};
                const QByteArray packet = makeFakeBusPacket(ip, 1, 20, 0x0258, quint16(opcode), 1, 254, content);
                BusReply reply;
                QVERIFY(readBusReply(reinterpret_cast<const quint8 *>(packet.constData()), packet.size(), reply));
                for (int other = 0; other < decoders.size(); ++other) {
                    // The owner is skipped because this content need not be a valid reply of its
                    // own. The name is appended to both sides so that a failure tells which
                    // decoder wrongly took the packet.
                    if (other != owner)
                        QCOMPARE(decode(decoders[other], reply, 1) + " " + decoders[other],
                                 "none " + decoders[other]);
                }
            }
        }
    }
};

// QTEST_MAIN supplies main() and runs the private slots. The moc output is included after the
// class because Q_OBJECT is used in a .cpp file and the generated code needs the full class
// definition.
QTEST_MAIN(TestReplyDecoders)
#include "tst_replydecoders.moc"
