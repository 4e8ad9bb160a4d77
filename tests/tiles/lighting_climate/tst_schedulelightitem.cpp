// The light schedule tile against fake lights: reading every page, a
// multi-channel light on one or two devices (one reply and one write per
// device), what it shows, the "All" tile's entry that every light writes once,
// and giving up while other lights answer.

#include "core/schedulecommands.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/modaldialog.h"
#include "tests/support/tilebench.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/lightscheduledlg.h"
#include "tiles/lighting_climate/schedulelightitem.h"

#include "material/qtmaterialcombobox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"

#include <QtTest>

#include <array>
#include <memory>

using namespace TileBench;

namespace {

// Each slot is {subnet, device, channel}, stored in the order given; the colour tests use that
// order as red, green, blue, white. Channels count from 1 here but from 0 in the wire records, so
// channel 2 matches channel index 1. The lights all share light_id 1 and are told apart by address
// and name.
LightRecord makeLight(int type, const QString &name, std::initializer_list<std::array<int, 3>> channels)
{
    LightRecord light;
    light.light_id = 1;
    light.light_type = type;
    light.room_id = kRoom;
    int i = 0;
    for (const auto &slot : channels) {
        light.subnet_id[i] = slot[0];
        light.device_id[i] = slot[1];
        light.channel[i] = slot[2];
        ++i;
    }
    copyToField(light.light_remark, name);
    return light;
}

// A 9-byte record: channel index, number, enable, time type, offset type, minutes, days, level.
QByteArray record(int index, int number, int enable, int time, int offset, int minutes, int days, int level)
{
    // Minutes travel as two bytes, high byte first: 1230, which is 20:30, becomes 04 CE.
    return bytes({index, number, enable, time, offset, minutes >> 8, minutes & 0xFF, days, level});
}

// The ten-byte form for colour lights: no enable byte, hue and saturation added at the end, and
// both time type and offset type fixed at 1, a plain time of day.
QByteArray colorRecord(int index, int number, int minutes, int days, int level, int hue, int saturation)
{
    return bytes({index, number, 1, 1, minutes >> 8, minutes & 0xFF, days, level, hue, saturation});
}

// An enabled time-of-day entry for 09:00: bytes 7 and 8 hold 0x021C, which is 540 minutes. Byte 3,
// the schedule number, is left as constructed, and the resulting writes go to number 0.
schedule entry(int days, int level)
{
    schedule s;
    s[4] = 0x80;
    s[5] = 1;
    s[6] = 1;
    s[7] = 0x02;
    s[8] = 0x1C;
    s[9] = quint8(days);
    s[10] = quint8(level);
    return s;
}

// Keeps the order in which the commands arrived, so a result can be compared as a whole list or
// just counted.
QStringList named(const FakeBus &bus, const QString &prefix)
{
    QStringList list;
    for (const QString &command : commands(bus)) {
        if (command.startsWith(prefix))
            list << command;
    }
    return list;
}

// QVERIFY returns from the function it stands in. A failure here marks the test as failed, but the
// calling test still runs on.
void show(QWidget &tile)
{
    tile.resize(500, 220);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
}

} // namespace

// Each test puts fake devices on a fresh bus, shows a tile, refreshes it and then reads the result
// from the tile, the bus or the device's store. The tile's messages to the user serve as the
// signal that a save or a lost connection has been handled. Tests share the global broadcast
// socket and the polling period, which is static in PollingTile, so init() and cleanup() set the
// period around each run. The dialog tests need no device and work on schedule bytes alone.
class TestScheduleLightItem : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test and each data row, so received commands and stored entries do not
    // carry over. Tests keep plain pointers to its devices and use them only while the bus is
    // alive.
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        // Lets a schedule be carried as a signal argument through queued connections, which need a
        // registered type.
        qRegisterMetaType<schedule>();
    }

    // Qt Test calls this before every data row too, not just once per test function. A test that
    // needs another polling period sets it after this has run.
    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        PollingTile::setTimerPeriod(1000);
    }

    void cleanup()
    {
        // The bus goes before the period is put back, and the period is reset even after a failed
        // test, so a test's own setting cannot leak into the next one.
        m_bus.reset();
        PollingTile::setTimerPeriod(kPeriodMs);
    }

    void readsEveryPage_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QStringList>("reads");
        // Even an empty schedule costs one read, since the page count is learned from the answer.
        // Pages count from 0, so three pages are read as 0, 1 and 2.
        QTest::newRow("no records: page count 0") << 0 << QStringList{"readLightSchedule 1/20 0"};
        QTest::newRow("one page") << 2 << QStringList{"readLightSchedule 1/20 0"};
        QTest::newRow("three pages")
            << 12 << QStringList{"readLightSchedule 1/20 0", "readLightSchedule 1/20 1", "readLightSchedule 1/20 2"};
    }

    // Each page as soon as the one before is in; only the light's own channel
    // and listed numbers are taken.
    void readsEveryPage()
    {
        QFETCH(int, records);
        QFETCH(QStringList, reads);
        // Reads counted: an answer, however late, comes before a resend.
        PollingTile::setTimerPeriod(kNoResendMs);
        auto *device = m_bus->addDevice<FakeLightDevice>(1, 20);
        device->schedules().setMaxCount(8);
        // Minutes and level both grow with the number, so a record can be recognised by its
        // content: number 3 carries 180 minutes and level 30.
        QList<QByteArray> list;
        for (int i = 0; i < records; ++i)
            list << record(1, i, 0x80, 1, 1, 60 * i, 0x41, 10 * i);
        device->schedules().setEntries(1, list);
        // Another channel's record on the same pages is not this light's.
        if (records > 0)
            device->schedules().setEntries(0, {record(0, 0, 0x80, 1, 1, 60, 1, 100)});
        // Channel 2 of the light is channel index 1 on the device, where the list was stored.
        ScheduleLightItem tile(makeLight(LightTypeDimmer, QStringLiteral("Desk"), {{1, 20, 2}}), false);
        show(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(commands(*m_bus), reads);
        // The tile holds four schedules whatever the device has: none when there are no records,
        // and still four when there are twelve.
        QCOMPARE(tile.scheduleList().size(), 4);
        // Number 0 of this channel has level 0. Had the other channel's record been taken instead,
        // the text would be 100%.
        if (records > 0)
            QCOMPARE(tile.levelText(), QStringLiteral("0%"));
        // Shows that records land at the index of their number: position 3 holds level 3 * 10.
        if (records > 3)
            QCOMPARE(int(tile.scheduleList().at(3)[10]), 30);
    }

    void shows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QStringList>("shown");
        // Time type 3 is sunset and offset type 3 is after; 90 minutes reads as 01:30. In the day
        // byte bit 0 is Sunday and bit 6 Saturday, so 0x41 names both.
        QTest::newRow("sunset after 01:30, disabled, on/off light")
            << int(LightTypeOnOff) << record(0, 0, 0, 3, 3, 90, 0x41, 100)
            << QStringList{"off", "Sunset After 01:30", "Repeat:Sun;Sat;", ":/myImages/png/icon_checkbox_on.png"};
        // 1230 minutes is 20 * 60 + 30. A day byte of 0 leaves the repeat text without any day.
        QTest::newRow("time of day 20:30, dimmer") << int(LightTypeDimmer) << record(0, 0, 0x80, 1, 1, 1230, 0, 40)
                                                   << QStringList{"on", "Time At Point 20:30", "Repeat:", "40%"};
        // Time type 2 is sunrise and offset type 2 is before; bit 1 of the day byte is Monday.
        // Level 0 gives the unchecked picture.
        QTest::newRow("sunrise before, tunable white") << int(LightTypeTunableWhite)
                                                       << record(0, 0, 0x80, 2, 2, 15, 0x02, 0)
                                                       << QStringList{"on", "Sunrise Before 00:15", "Repeat:Mon;",
                                                                      ":/myImages/png/icon_checkbox_off.png"};
        // A colour light's record has no enable byte: always shown enabled.
        QTest::newRow("colour light") << int(LightTypeColor) << colorRecord(0, 0, 60, 0x7F, 100, 0, 240)
                                      << QStringList{"on", "Time At Point 01:00",
                                                     "Repeat:Sun;Mon;Tues;Wed;Thur;Fri;Sat;", "#ff0000"};
    }

    void shows()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, wire);
        QFETCH(QStringList, shown);
        auto *device = m_bus->addDevice<FakeLightDevice>(1, 20);
        // A colour light's records are ten bytes long, one more than the others, so the fake store
        // has to be told its kind before it gets the entry.
        if (type == LightTypeColor)
            device->schedules().setKind(FakeScheduleStore::ColorLight);
        device->schedules().setEntries(0, {wire});
        ScheduleLightItem tile(makeLight(type, QStringLiteral("Lamp"), {{1, 20, 1}}), false);
        show(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        // The level has three forms: a percentage for a dimmer, a colour for a colour light and an
        // on/off picture for the remaining types.
        const QString level = type == LightTypeDimmer ? tile.levelText()
                              : type == LightTypeColor ? tile.levelColor().name()
                                                       : tile.levelPicture();
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{tile.isEnabledShown() ? "on" : "off", tile.timeText(), tile.repeatText(), level}),
                 shown);
    }

    // Red, green and blue on one device: one reply serves them all, levels
    // 100, 50, 0 show as RGB(255, 127, 0), and one write carries three records.
    void colourChannelsOnOneDevice()
    {
        auto *device = m_bus->addDevice<FakeLightDevice>(1, 20);
        device->schedules().setEntries(0, {record(0, 0, 0x80, 1, 1, 60, 1, 100)});
        device->schedules().setEntries(1, {record(1, 0, 0x80, 1, 1, 60, 1, 50)});
        device->schedules().setEntries(2, {record(2, 0, 0x80, 1, 1, 60, 1, 0)});
        ScheduleLightItem tile(makeLight(LightTypeMultiChannel, QStringLiteral("Strip"), {{1, 20, 1}, {1, 20, 2}, {1, 20, 3}}),
                               false);
        show(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(commands(*m_bus), QStringList{"readLightSchedule 1/20 0"});
        // Levels are percentages scaled to 255 and cut to whole numbers: 50 * 255 / 100 is 127.5
        // and shows as 127.
        QCOMPARE(tile.levelColor(), QColor(255, 127, 0));

        // Forgets the read, so that the write is the first command on the bus when its length is
        // checked below.
        m_bus->clearReceived();
        // Emitting the socket's signal stands for the "All" tile having saved an entry, without
        // opening its dialog.
        emit g_broadcastSocket.signalsScheduleStatus(entry(0x02, 30));
        QTRY_COMPARE(information(), QStringList{"Save successfully"});
        const QStringList writes = named(*m_bus, QStringLiteral("writeLightSchedule"));
        QCOMPARE(writes.size(), 1);
        // Four leading bytes plus three records of nine: 4 + 27 = 31.
        QCOMPARE(m_bus->commands().first().data.size(), 31);
        // Each channel keeps its own level; day and time come from the entry.
        QCOMPARE(device->schedules().entry(0, 0).toHex(' '), QByteArray("00 00 80 01 01 02 1c 02 64"));
        // The level stays 0x32, which is 50, although the entry said 30; 02 1c is the entry's 540
        // minutes and the 02 after it its day byte.
        QCOMPARE(device->schedules().entry(1, 0).toHex(' '), QByteArray("01 00 80 01 01 02 1c 02 32"));
        QCOMPARE(device->schedules().entry(2, 0).toHex(' '), QByteArray("02 00 80 01 01 02 1c 02 00"));
    }

    // Red, green and blue on one device and white on another: each device is
    // read and written once; the white channel takes the entry's level.
    void colourChannelsOverTwoDevices()
    {
        auto *rgb = m_bus->addDevice<FakeLightDevice>(1, 20);
        auto *white = m_bus->addDevice<FakeLightDevice>(1, 21);
        // White is channel 4 of the light and so index 3 on its device. The first device gets no
        // entries, yet its empty answer must still let the refresh move on to the second.
        white->schedules().setEntries(3, {record(3, 0, 0x80, 1, 1, 60, 1, 20)});
        ScheduleLightItem tile(makeLight(LightTypeMultiChannel, QStringLiteral("Strip"),
                                         {{1, 20, 1}, {1, 20, 2}, {1, 20, 3}, {1, 21, 4}}),
                               false);
        show(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(commands(*m_bus), (QStringList{"readLightSchedule 1/20 0", "readLightSchedule 1/21 0"}));
        // The level read from the schedule is also kept in the tile's light record, in the slot of
        // its channel.
        QCOMPARE(tile.light().brightness[3], 20);

        m_bus->clearReceived();
        emit g_broadcastSocket.signalsScheduleStatus(entry(0x04, 70));
        // A single message for the whole light, although two devices have to confirm their writes.
        QTRY_COMPARE(information(), QStringList{"Save successfully"});
        QCOMPARE(named(*m_bus, QStringLiteral("writeLightSchedule")).size(), 2);
        // The first device started empty, so a sum of 3 means that the write created one record
        // for each of red, green and blue.
        QCOMPARE(rgb->schedules().entries(0).size() + rgb->schedules().entries(1).size()
                     + rgb->schedules().entries(2).size(),
                 3);
        // The last byte, 0x46, is the entry's level 70 in place of the 20 stored before.
        QCOMPARE(white->schedules().entry(3, 0).toHex(' '), QByteArray("03 00 80 01 01 02 1c 04 46"));
    }

    // The "All" tile sends nothing; its saved entry makes every shown light write once.
    void allTileWritesEveryLightOnce()
    {
        auto *desk = m_bus->addDevice<FakeLightDevice>(1, 20);
        auto *strip = m_bus->addDevice<FakeLightDevice>(1, 21);
        strip->schedules().setKind(FakeScheduleStore::ColorLight);
        strip->schedules().setEntries(0, {colorRecord(0, 0, 0, 0, 50, 80, 200)});
        ScheduleLightItem all(LightRecord(), true);
        ScheduleLightItem dimmer(makeLight(LightTypeDimmer, QStringLiteral("Desk"), {{1, 20, 1}}), false);
        ScheduleLightItem color(makeLight(LightTypeColor, QStringLiteral("Strip"), {{1, 21, 1}}), false);
        // Never shown, and nothing on the bus has its address; a write to 1/22 would break the
        // exact list compared below.
        ScheduleLightItem hidden(makeLight(LightTypeDimmer, QStringLiteral("Hidden"), {{1, 22, 1}}), false);
        show(all);
        show(dimmer);
        show(color);
        all.startRefreshDelayed(0);
        // Checked without waiting: with nothing to read, the tile is finished as soon as the
        // refresh is started.
        QVERIFY(all.isRefreshFinished());
        // The colour tile has to read first, because its write reuses the hue and saturation found
        // on the device. The dimmer writes without having read anything.
        color.startRefreshDelayed(0);
        QTRY_VERIFY(color.isRefreshFinished());
        m_bus->clearReceived();

        // Installed before the click that opens the dialog, since the modal dialog holds up the
        // code after that click until it is closed.
        whenModal<LightScheduleDlg>([](LightScheduleDlg *dialog) {
            QCOMPARE(dialog->enableBox()->text(), QStringLiteral("All"));
            // The day boxes start with Monday, while bit 0 of the day byte is Sunday. Box 0
            // therefore sets 0x02, the day byte in both writes below.
            dialog->dayBoxes().at(0)->setChecked(true);
            QTest::mouseClick(dialog->onOffPicture(), Qt::LeftButton);
            dialog->saveButton()->click();
        });
        QTest::mouseClick(&all, Qt::LeftButton);
        QTRY_COMPARE(information(), (QStringList{"Save successfully", "Save successfully"}));
        // Gives a surplus write time to arrive; without the pause a second write to the same light
        // could go unnoticed.
        QTest::qWait(50);
        // Each payload is four leading bytes and one record. The dimmer's has nine bytes, with an
        // enable byte of 00 and level 0x64; the colour light's has ten, ending in hue 0x50 and
        // saturation 0xc8.
        QCOMPARE(named(*m_bus, QStringLiteral("writeLightSchedule")),
                 (QStringList{"writeLightSchedule 1/20 [23000101000000010100000264]",
                              "writeLightSchedule 1/21 [23000101000001010000026450c8]"}));
        QCOMPARE(desk->schedules().entry(0, 0).toHex(' '), QByteArray("00 00 00 01 01 00 00 02 64"));
        // The colour light keeps its hue and saturation and carries no enable byte.
        QCOMPARE(strip->schedules().entry(0, 0).toHex(' '), QByteArray("00 00 01 01 00 00 02 64 50 c8"));
    }

    // Other lights' replies never keep a light from giving up.
    void givesUpWhileOthersAnswer()
    {
        // Back to the short period, because the tile runs through all its resends here and would
        // take far longer at the period set by init().
        PollingTile::setTimerPeriod(kPeriodMs);
        // No device is added to the bus, so the reads for 1/20 are never answered.
        ScheduleLightItem tile(makeLight(LightTypeMultiChannel, QStringLiteral("Strip"), {{1, 20, 1}, {1, 20, 2}, {1, 20, 3}}),
                               false);
        show(tile);
        QTimer other;
        // Every 5 ms two packets from device 99 arrive. If the tile took them as a sign of life
        // from its own light, it would never report the lost connection.
        connect(&other, &QTimer::timeout, [] {
            deliver(devicePacket(1, 99, 0x2025, bytes({0x22, 0xFF, 0xF8, 0, 0, 0, 1, 0})));
            deliver(devicePacket(1, 99, 0x2025, bytes({0x23, 0x00, 0xF8})));
        });
        other.start(5);
        tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Strip lost connection"});
        QVERIFY(tile.isRefreshFinished());
        // Ten reads in all, the first one and its resends, before the tile gives up.
        QCOMPARE(named(*m_bus, QStringLiteral("readLightSchedule")).size(), 10);
    }

    // The dialog, input to bytes: a time of day has no offset; the fields cap
    // upward; 23:59 is 5 and 159; a negative field counts as 0.
    void dialogTimeOfDay()
    {
        const LightRecord light = makeLight(LightTypeDimmer, QStringLiteral("Desk"), {{1, 20, 1}});
        QList<schedule> list;
        for (int n = 0; n < 4; ++n) {
            // The last argument picks the wire form: false for nine bytes with an enable byte,
            // true for the ten-byte colour form.
            schedule s = lightScheduleFromWire(1, 20, record(0, n, 0, 1, 1, 540, 0x02, 40), false);
            list << s;
        }
        LightScheduleDlg dialog(light);
        dialog.scheduleList = list;
        // Number and list are set before initDlgCtrl(), which fills the controls from them. Number
        // 2 is neither first nor last, so an edit of the wrong entry would show.
        dialog.scheduleNo = 2;
        dialog.initDlgCtrl();
        QCOMPARE(dialog.timeCombo()->currentIndex(), 0);
        QVERIFY(!dialog.offsetCombo()->isEnabled());
        QCOMPARE(dialog.hourEdit()->text(), QStringLiteral("9"));
        dialog.hourEdit()->clear();
        // Typed key by key, after clearing, so that the limit is applied as it would be for a
        // user.
        QTest::keyClicks(dialog.hourEdit(), QStringLiteral("25"));
        QCOMPARE(dialog.hourEdit()->text(), QStringLiteral("23"));
        dialog.minuteEdit()->clear();
        QTest::keyClicks(dialog.minuteEdit(), QStringLiteral("-75"));
        QCOMPARE(dialog.minuteEdit()->text(), QStringLiteral("59"));
        dialog.saveButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const schedule &saved = dialog.scheduleList.at(2);
        // 23:59 is 1439 minutes, split as 5 * 256 + 159. The offset type is 1 for a time of day,
        // and the untouched day byte and level come through unchanged.
        QCOMPARE((QList<int>{saved[4], saved[5], saved[6], saved[7], saved[8], saved[9], saved[10]}),
                 (QList<int>{0, 1, 1, 5, 159, 0x02, 40}));
        // The neighbouring entry still has its old minutes, so the save touched only the chosen
        // number.
        QCOMPARE(dialog.scheduleList.at(1)[8], list.at(1)[8]);

        LightScheduleDlg negative(light);
        negative.scheduleList = list;
        negative.initDlgCtrl();
        // Set as text this time, not typed. The minutes field still holds 0 from 09:00, so an hour
        // counted as 0 gives a total of 0.
        negative.hourEdit()->setText(QStringLiteral("-5"));
        negative.saveButton()->click();
        QCOMPARE(scheduleMinutes(negative.scheduleList.at(0)), 0);
    }

    // A sunrise at the point hides hour and minute, which still keep their minutes.
    void dialogSunriseKeepsHiddenMinutes()
    {
        const LightRecord light = makeLight(LightTypeOnOff, QStringLiteral("Porch"), {{1, 20, 1}});
        LightScheduleDlg dialog(light);
        dialog.scheduleList << lightScheduleFromWire(1, 20, record(0, 0, 0x80, 2, 1, 45, 0x01, 0), false);
        dialog.initDlgCtrl();
        // The combo boxes count from 0 and the wire types from 1, so sunrise, type 2, is index 1.
        QCOMPARE(dialog.timeCombo()->currentIndex(), 1);
        QVERIFY(dialog.offsetCombo()->isEnabled());
        // The dialog is never shown, so isVisible() would be false for each field; isHidden()
        // tells whether the field itself was hidden.
        QVERIFY(dialog.hourEdit()->isHidden());
        // Goes to "after" and back to "at the point": the fields appear and vanish again, and the
        // 45 minutes must survive both changes.
        dialog.offsetCombo()->setCurrentIndex(2);
        QVERIFY(!dialog.hourEdit()->isHidden());
        dialog.offsetCombo()->setCurrentIndex(0);
        dialog.saveButton()->click();
        QCOMPARE(scheduleMinutes(dialog.scheduleList.at(0)), 45);
        QCOMPARE(int(dialog.scheduleList.at(0)[6]), 1);
    }

    void dialogKinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("enableByte");
        QTest::addColumn<int>("level");
        // A colour light on one device is always enabled.
        QTest::newRow("colour light") << int(LightTypeColor) << 0x80 << 60;
        // A tunable white light gets the on/off picture: its level is 0 or 100.
        QTest::newRow("tunable white") << int(LightTypeTunableWhite) << 0x00 << 100;
        QTest::newRow("on/off") << int(LightTypeOnOff) << 0x00 << 100;
    }

    void dialogKinds()
    {
        QFETCH(int, type);
        QFETCH(int, enableByte);
        QFETCH(int, level);
        LightScheduleDlg dialog(makeLight(type, QStringLiteral("Lamp"), {{1, 20, 1}}));
        // The colour form serves each light type here, because it fills the hue and saturation as
        // well. The day byte 0x01 is Sunday alone.
        dialog.scheduleList << lightScheduleFromWire(1, 20, colorRecord(0, 0, 60, 0x01, 60, 10, 20), true);
        // Cleared for each type, so a checked box below can only come from the rule for colour
        // lights and not from the stored byte.
        dialog.scheduleList[0][4] = 0;
        dialog.initDlgCtrl();
        QCOMPARE(dialog.enableBox()->isChecked(), type == LightTypeColor);
        // The colour light has no such picture and keeps its level of 60. For the others 60 counts
        // as on: the first click gives 0 and the second 100.
        if (dialog.onOffPicture()) {
            QTest::mouseClick(dialog.onOffPicture(), Qt::LeftButton);
            QCOMPARE(int(dialog.scheduleList.at(0)[10]), 0);
            QTest::mouseClick(dialog.onOffPicture(), Qt::LeftButton);
        }
        QSignalSpy said(&dialog, &LightScheduleDlg::signalsInformation);
        // Box 6 is Sunday, the only day set. Without it the save is turned down with a message,
        // and the dialog can be corrected and saved again.
        dialog.dayBoxes().at(6)->setChecked(false);
        dialog.saveButton()->click();
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Please select day of week!"));
        dialog.dayBoxes().at(6)->setChecked(true);
        dialog.saveButton()->click();
        QCOMPARE(int(dialog.scheduleList.at(0)[4]), enableByte);
        QCOMPARE(int(dialog.scheduleList.at(0)[10]), level);
    }

    // Save writes bytes 4 to 9 into every channel's record of the number; the
    // swatch shows red, green and blue only.
    void dialogFourChannels()
    {
        const LightRecord light = makeLight(LightTypeMultiChannel, QStringLiteral("Strip"),
                                            {{1, 20, 1}, {1, 20, 2}, {1, 20, 3}, {1, 21, 4}});
        LightScheduleDlg dialog(light);
        // Red, green, blue and white. White is 80 so that a swatch mixing it in would differ from
        // pure magenta.
        const int levels[4] = {100, 0, 100, 80};
        // Builds sixteen entries, channel by channel with the numbers 0 to 3 inside each, so a
        // channel's entry lies at slot * 4 + number.
        for (int slot = 0; slot < 4; ++slot) {
            for (int n = 0; n < 4; ++n) {
                dialog.scheduleList << lightScheduleFromWire(light.subnet_id[slot], light.device_id[slot],
                                                             record(light.channel[slot] - 1, n, 0, 1, 1, 0, 0,
                                                                    levels[slot]),
                                                             false);
            }
        }
        dialog.scheduleNo = 1;
        dialog.initDlgCtrl();
        QCOMPARE(dialog.swatch()->color(), QColor(255, 0, 255));
        dialog.enableBox()->setChecked(true);
        dialog.dayBoxes().at(2)->setChecked(true);  // WED
        dialog.hourEdit()->setText(QStringLiteral("6"));
        dialog.saveButton()->click();
        int written = 0;
        for (const schedule &s : dialog.scheduleList) {
            // Byte 3 is the schedule number. Entries with number 1 must hold enabled, Wednesday
            // (bit 3, 0x08) and 6 * 60 = 360 minutes; the others must still have no day.
            if (s[3] == 1) {
                QCOMPARE((QList<int>{s[4], s[9], scheduleMinutes(s)}), (QList<int>{0x80, 0x08, 360}));
                ++written;
            } else {
                QCOMPARE(int(s[9]), 0);
            }
        }
        // One entry per channel. Without the count, the loop would also pass if no entry had
        // number 1.
        QCOMPARE(written, 4);
    }
};

QTEST_MAIN(TestScheduleLightItem)
#include "tst_schedulelightitem.moc"
