// The byte encodings of custom mood commands and the caps of the editor's
// entry fields.

#include "core/diycommandcodec.h"

#include <QtTest>

using namespace DiyCodec;

// Checks the codec in two halves. The first covers how numbers and times become command bytes and
// are read back; the second covers how typed text is limited before it is encoded. The two belong
// together, because a number wider than its field loses its high bits when encoded, and the caps
// keep typed numbers from getting that far.
class TestDiyCommandCodec : public QObject
{
    Q_OBJECT

private slots:
    // A time is stored as total seconds in two bytes, high byte first. For example 59:59 is 3599 =
    // 14 * 256 + 15, and 4:16 is 256 = 1 * 256 + 0.
    void runningTime_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("lo");
        QTest::addColumn<QString>("shown");
        // Below one byte: the high byte stays 0.
        QTest::newRow("2:05") << 2 << 5 << 0 << 125 << "2:5";
        // Crossing 255 seconds carries into the high byte.
        QTest::newRow("4:16") << 4 << 16 << 1 << 0 << "4:16";
        // The largest time a time entry can hold.
        QTest::newRow("59:59") << 59 << 59 << 14 << 15 << "59:59";
        // The text has no zero padding, so zero reads 0:0 and 2:05 reads 2:5.
        QTest::newRow("zero") << 0 << 0 << 0 << 0 << "0:0";
    }
    void runningTime()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(int, hi);
        QFETCH(int, lo);
        QFETCH(QString, shown);
        // Encodes first, then feeds the same two bytes back, so an error in either direction fails
        // the row.
        const BytePair bytes = runningTimeBytes(minutes, seconds);
        // The bytes are widened to int to match the column type; QCOMPARE does not accept mixed
        // types.
        QCOMPARE(int(bytes.hi), hi);
        QCOMPARE(int(bytes.lo), lo);
        QCOMPARE(runningTimeText(bytes.hi, bytes.lo), shown);
    }

    // A stored time beyond 59:59 is shown as its real minutes; the time entry
    // caps them, which is why the editor must keep untouched bytes itself.
    void runningTimeBeyondAnHourShowsItsMinutes()
    {
        QCOMPARE(runningTimeText(255, 255), QStringLiteral("1092:15"));
    }

    // Values above 255 are split high byte first: 1000 = 3 * 256 + 232 and 999 = 3 * 256 + 231.
    // Smaller ones leave the high byte at 0.
    void words_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("lo");
        QTest::newRow("modbus address 1000") << 1000 << 3 << 232;
        QTest::newRow("register 65535") << 65535 << 255 << 255;
        QTest::newRow("address 5") << 5 << 0 << 5;
        QTest::newRow("song 999") << 999 << 3 << 231;
    }
    void words()
    {
        QFETCH(int, value);
        QFETCH(int, hi);
        QFETCH(int, lo);
        const BytePair bytes = splitWord(value);
        QCOMPARE(int(bytes.hi), hi);
        QCOMPARE(int(bytes.lo), lo);
        // Joining has to restore the value over the whole 16-bit range; the 65535 row is its upper
        // end.
        QCOMPARE(joinWord(bytes.hi, bytes.lo), value);
    }

    // Lists typed text with both readings of it: the full number and the single byte that is
    // stored. Unreadable text gives 0 in both instead of an error.
    void entryBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("byte");
        QTest::newRow("empty reads 0") << "" << 0 << 0;
        QTest::newRow("not a number reads 0") << "abc" << 0 << 0;
        QTest::newRow("byte") << "200" << 200 << 200;
        // Only the low 8 bits of a wider number travel.
        QTest::newRow("9999 keeps its low byte") << "9999" << 9999 << 15;
    }
    void entryBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(int, byte);
        QCOMPARE(entryNumber(text), number);
        // The byte is the number modulo 256: 9999 - 39 * 256 = 15. A field wider than a byte
        // therefore has to go through entryNumber and splitWord.
        QCOMPARE(int(entryByte(text)), byte);
    }

    // "On" of the Universal Switch is 255; every other two-entry list stores 1.
    void twoEntryLists()
    {
        QCOMPARE(int(twoEntryValue(false)), 0);
        QCOMPARE(int(twoEntryValue(true)), 1);
        QCOMPARE(int(twoEntryValue(true, 255)), 255);
        // The custom value replaces only the stored value of the second entry; the first one stays
        // 0.
        QCOMPARE(int(twoEntryValue(false, 255)), 0);
    }

    // Each row types a value at or just past a limit and gives the text the field should then
    // show. The limit depends on the field and type, and for some types also on the function or on
    // goToLevel, so those columns are 0 or false where they play no part.
    void caps_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("goToLevel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The scoped enum is cast to int to fit the int column, and caps() casts it back to Field.
        const int subnet = int(Field::SubnetId), device = int(Field::DeviceId), p1 = int(Field::Prm1),
                  p2 = int(Field::Prm2), p3 = int(Field::Prm3), p4 = int(Field::Prm4);
        QTest::newRow("subnet 300") << subnet << 0 << 0 << false << "300" << "255";
        // Limits are inclusive: a value equal to the cap is left as typed.
        QTest::newRow("device 255 stays") << device << 0 << 0 << false << "255" << "255";
        // A negative id would keep its low byte 255: the broadcast address.
        QTest::newRow("device -1") << device << 0 << 0 << false << "-1" << "0";
        QTest::newRow("scene area 50") << p1 << int(SceneSwitch) << 0 << false << "50" << "48";
        QTest::newRow("sequence area 49") << p1 << int(SequenceSwitch) << 0 << false << "49" << "48";
        QTest::newRow("lighting channel 241") << p1 << int(SingleChannelLighting) << 0 << false << "241" << "240";
        QTest::newRow("curtain 100") << p1 << int(CurtainSwitch) << 0 << false << "100" << "99";
        QTest::newRow("upb uid 251") << p1 << int(UpbScene) << 0 << false << "251" << "250";
        QTest::newRow("modbus address 10000") << p1 << int(ModbusCoil) << 0 << false << "10000" << "9999";
        QTest::newRow("modbus address 9999 stays") << p1 << int(ModbusRegister) << 0 << false << "9999" << "9999";
        QTest::newRow("zigbee channel 256") << p1 << int(ZigbeeChannel) << 0 << false << "256" << "255";
        QTest::newRow("sequence no 100") << p2 << int(SequenceSwitch) << 0 << false << "100" << "99";
        QTest::newRow("sms no 25") << p2 << int(SmsControl) << 0 << false << "25" << "24";
        // For Panel Control the function selects the cap of the second field: 5 for functions 9
        // and 10, 30 for function 22.
        QTest::newRow("panel rise 6") << p2 << int(PanelControl) << 9 << false << "6" << "5";
        QTest::newRow("panel reduce 6") << p2 << int(PanelControl) << 10 << false << "6" << "5";
        QTest::newRow("panel goto page 31") << p2 << int(PanelControl) << 22 << false << "31" << "30";
        // The function decides: a setpoint takes a full byte.
        QTest::newRow("panel setpoint 30 stays") << p2 << int(PanelControl) << 4 << false << "30" << "30";
        // 65535 is the largest value that splitWord can carry in two bytes.
        QTest::newRow("register value 70000") << p2 << int(ModbusRegister) << 0 << false << "70000" << "65535";
        QTest::newRow("universal seconds 61") << p3 << int(UniversalSwitch) << 0 << false << "61" << "60";
        // Function 5 allows three-digit song numbers up to 999, which need two bytes. The next row
        // shows the same field under function 0 stopping at 255.
        QTest::newRow("song 1000") << p3 << int(AudioPlayer) << 5 << false << "1000" << "999";
        QTest::newRow("audio zone 256") << p3 << int(AudioPlayer) << 0 << false << "256" << "255";
        QTest::newRow("upb level 101") << p3 << int(UpbChannel) << 0 << false << "101" << "100";
        // The same field and type are capped at 100 only while goToLevel is set; the next row
        // leaves 101 alone without it.
        QTest::newRow("upb scene go to level 101") << p3 << int(UpbScene) << 0 << true << "101" << "100";
        QTest::newRow("upb scene without level 101 stays") << p3 << int(UpbScene) << 0 << false << "101" << "101";
        QTest::newRow("upb fade 16") << p4 << int(UpbChannel) << 0 << false << "16" << "15";
        QTest::newRow("upb scene fade 16") << p4 << int(UpbScene) << 0 << false << "16" << "15";
        QTest::newRow("zigbee time 300") << p4 << int(ZigbeeChannel) << 0 << false << "300" << "255";
        // Text that is not a number is left for the validator.
        QTest::newRow("empty stays") << p1 << int(SceneSwitch) << 0 << false << "" << "";
    }
    void caps()
    {
        QFETCH(int, field);
        QFETCH(int, type);
        QFETCH(int, function);
        QFETCH(bool, goToLevel);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // entryCap picks the limit and cappedText applies it, so a failing row can come from
        // either one.
        QCOMPARE(cappedText(typed, entryCap(Field(field), type, function, goToLevel)), shown);
    }
};

// No application object is created, so the functions tested here must work without one.
QTEST_APPLESS_MAIN(TestDiyCommandCodec)
#include "tst_diycommandcodec.moc"
