// The room sub-pages of lights and climate devices: the staggered refresh and
// how its status line ends, All Off / All On reaching the shown tiles only,
// the energy and schedule icons, and a rebuild for another room.

#include "frame/refreshingctrl.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/allswitchctrl.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pageroomoperateac.h"
#include "pages/operate/pageroomoperatefloorheat.h"
#include "pages/operate/pageroomoperatelighting.h"
#include "projectfixture.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/fakelightdevice.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"

#include <QGridLayout>
#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

// The caller owns the page. Just "lighting" and "ac" are compared; each other text, "floorheat"
// among them, falls through to the floor heating page, so a new kind needs its own branch above
// the last return.
std::unique_ptr<RoomSwitchSubPage> makeSubPage(const QString &kind)
{
    if (kind == QLatin1String("lighting"))
        return std::make_unique<PageRoomOperateLighting>();
    if (kind == QLatin1String("ac"))
        return std::make_unique<PageRoomOperateAC>();
    return std::make_unique<PageRoomOperateFloorHeat>();
}

// The setters that reached the gateway, as "name target", in order.
QStringList setters(const FakeBus &bus)
{
    // Keeps arrival order and repeats. A light switched at subnet 1, device 20 becomes
    // "setChannelLevel 1/20", the form the rows of allSwitch_data use.
    QStringList list;
    for (const FakeCommand &command : bus.commands()) {
        // The bus records reads as well; without this prefix test a tile's own polling would turn
        // up among the switched devices.
        if (command.name.startsWith(QLatin1String("set")))
            list << QStringLiteral("%1 %2/%3").arg(command.name).arg(command.subnet).arg(command.device);
    }
    return list;
}

// The devices a switch reached, each once: on a loaded machine a late answer
// brings a resend, which says nothing about which devices were switched.
QStringList reached(const FakeBus &bus)
{
    // removeDuplicates() keeps the first of equal entries, so the result is in order of first
    // arrival: 1/20, 1/21, 1/20 becomes 1/20, 1/21. Two different setters to one device stay two
    // entries, because the name is part of the text.
    QStringList list = setters(bus);
    list.removeDuplicates();
    return list;
}

} // namespace

// Each test writes rows for rooms 1 and 2, adds fakes at the same addresses, builds a page from
// the rows and compares what reached the fakes with what the page shows. A slot ending in _data
// supplies the rows for the test of the same name.
class TestRoomSubPages : public QObject
{
    Q_OBJECT

private:
    // Made in init() and dropped in cleanup(), so the commands recorded for one test or data row
    // cannot be counted in the next.
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        // A failure here ends the run before the first test, since Qt Test calls no test function
        // after a failed initTestCase().
        QVERIFY(TileBench::setUp());
    }

    // Runs before each test function and again before each of its data rows, so every row starts
    // from an emptied project with the same two rooms.
    void init()
    {
        m_bus = TileBench::beginTest();
        QVERIFY(m_bus);
        QVERIFY(ProjectFixture::empty());
        QVERIFY(addRoom(1, QStringLiteral("Hall")));
        QVERIFY(addRoom(2, QStringLiteral("Kitchen")));
    }

    // The pages are locals of the test functions and are gone by now, so the fakes outlive the
    // tiles that talk to them.
    void cleanup()
    {
        m_bus.reset();
    }

    // The k-th tile asks its device first k x 100 ms after the refresh; the line then reports success.
    void staggeredStart()
    {
        // Each light gets a device of its own, 20 to 23, so the first command to a device tells
        // when that one tile started.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(addLight(1, i + 1, 1, QStringLiteral("Light %1").arg(i + 1), 20 + i, 1));
            // The fake must have the address of the row just written; a light without one would be
            // counted as lost and the line would not end with success.
            m_bus->addDevice<FakeLightDevice>(1, 20 + i);
        }
        PageRoomOperateLighting page;
        page.loadItems(1);
        page.show();
        // The pairs are device and milliseconds after the first start: light k sits at device 20 +
        // k and is due at k x 100, so device 23 at 300. The last argument is the refresh key of
        // room 1; rebuildForAnotherRoom sees "2_lighting" for room 2.
        checkStaggeredRefresh([&page] { page.refresh(); }, page.refreshingCtrl(),
                              {{20, 0}, {21, 100}, {22, 200}, {23, 300}}, {{20, 21, 22, 23}},
                              QStringLiteral("1_lighting"));
        // A failed check inside the helper returns from the helper alone, so the test has to ask
        // and leave by itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!page.watcher()->isWatching());
    }

    // "lights" counts the rows in the project and "answering" the fakes, so the difference is the
    // number of lost devices: 3 lights and 1 fake give "2 of 3". With no light there is nothing to
    // lose, and the line still has to end with success.
    void refreshOutcome_data()
    {
        QTest::addColumn<int>("answering");
        QTest::addColumn<int>("lights");
        QTest::addColumn<QString>("status");
        QTest::newRow("every device answers") << 3 << 3 << "Refresh Successfully";
        QTest::newRow("two devices lost") << 1 << 3 << "Refresh finished: 2 of 3 devices lost connection";
        QTest::newRow("no light at all") << 0 << 0 << "Refresh Successfully";
    }

    // The status line says success only when every device answered; lost devices are counted and the line stays.
    void refreshOutcome()
    {
        QFETCH(int, answering);
        QFETCH(int, lights);
        QFETCH(QString, status);
        for (int i = 0; i < lights; ++i)
            QVERIFY(addLight(1, i + 1, 0, QStringLiteral("Light %1").arg(i + 1), 20 + i, 1));
        // Both loops count up from device 20, so the lost devices are the last ones: with 1 of 3
        // answering, 20 replies while 21 and 22 stay silent.
        for (int i = 0; i < answering; ++i)
            m_bus->addDevice<FakeLightDevice>(1, 20 + i);
        PageRoomOperateLighting page;
        page.loadItems(1);
        page.show();
        page.refresh();
        // Compared before the event loop runs again, so the opening text is required even where no
        // light exists and the refresh ends at once.
        QCOMPARE(page.refreshingCtrl()->statusText(), QStringLiteral("Start Refreshing..."));
        // The wait has to cover the tries a tile spends on a silent device; the final text is not
        // settled before the watcher stops.
        QTRY_VERIFY(!page.watcher()->isWatching());
        QCOMPARE(page.refreshingCtrl()->statusText(), status);
        // Success closes the line by its own steps, however late they run; lost devices keep it open
        // past the time those steps take.
        if (answering < lights) {
            QTest::qWait(600);
            QVERIFY(page.refreshingCtrl()->isVisible());
        } else {
            QTRY_VERIFY(!page.refreshingCtrl()->isVisible());
        }
    }

    // Leaving the sub-page during its refresh stops the watcher without a success.
    void hiddenDuringRefresh()
    {
        // No fake is added for device 20, so no answer can complete the refresh before the page is
        // hidden.
        QVERIFY(addLight(1, 1, 0, QStringLiteral("Desk"), 20, 1));
        PageRoomOperateLighting page;
        page.loadItems(1);
        page.show();
        page.refresh();
        page.hide();
        // Hiding and this broadcast both come before the event loop runs again, so the refresh is
        // cut off while its line still has the opening text.
        emit g_broadcastSocket.signalsStopRefresh(false);
        // Gives a timer that was left running the time to write a late success. The text is
        // compared for inequality because the test does not prescribe which other text remains.
        QTest::qWait(300);
        QVERIFY(!page.watcher()->isWatching());
        QVERIFY(page.refreshingCtrl()->statusText() != QStringLiteral("Refresh Successfully"));
    }

    // "tab" picks the sub-page and, in the test, the signal and the value that stand for on.
    // "switched" lists the expected devices in order of arrival; the Kitchen's 1/22 and 1/31 have
    // fakes too but appear in no row.
    void allSwitch_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("switched");
        QTest::newRow("Lighting") << 0 << QStringList{"setChannelLevel 1/20", "setChannelLevel 1/21"};
        QTest::newRow("AC") << 1 << QStringList{"setAcStatusNoChannel 1/30"};
        QTest::newRow("Floor Heat") << 2 << QStringList{"setFloorHeatPower 1/40"};
    }

    // All On and All Off reach the devices of the shown tab only: not the other tabs', not another room's.
    void allSwitch()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, switched);
        // Commands counted and ordered: the All On's acknowledgement, however late,
        // comes before a resend that would land among the All Off's.
        PollingTile::setTimerPeriod(TileBench::kNoResendMs);
        // The two Hall lights differ in type and sit on separate devices, because reached() tells
        // devices apart, not channels.
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        QVERIFY(addLight(1, 2, 0, QStringLiteral("Ceiling"), 21, 1));
        // The second argument is 0 for an air conditioner and 2 for floor heating, the numbers
        // headerIcons_data also writes for these kinds.
        QVERIFY(addClimate(1, 0, QStringLiteral("Hall AC"), 30));
        QVERIFY(addClimate(1, 2, QStringLiteral("Hall floor"), 40));
        QVERIFY(addLight(2, 1, 0, QStringLiteral("Kitchen spots"), 22, 1));
        QVERIFY(addClimate(2, 0, QStringLiteral("Kitchen AC"), 31));
        m_bus->addDevice<FakeLightDevice>(1, 20);
        m_bus->addDevice<FakeLightDevice>(1, 21);
        m_bus->addDevice<FakeLightDevice>(1, 22);
        m_bus->addDevice<FakeAirConditioner>(1, 30);
        m_bus->addDevice<FakeAirConditioner>(1, 31);
        m_bus->addDevice<FakeFloorHeat>(1, 40, 0);

        // Another room's tiles on screen-less sub-pages.
        PageRoomOperateLighting otherLights;
        // These pages are never shown but stay alive through both presses, so their tiles are
        // there to react if an All switch took in more than its own room.
        otherLights.loadItems(2);
        PageRoomOperateAC otherAc;
        otherAc.loadItems(2);

        PageRoomOperate page(QStringLiteral("Operate Room"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1600, 900);
        page.show();
        // The test calls no loadItems() for the Hall before the presses; its tiles come with the
        // page and this broadcast.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        page.tabs()->setCurrentTab(tab);
        // The cast is unchecked and holds as long as the sub-pages at tabs 0 to 2 derive from
        // RoomSwitchSubPage.
        auto *subPage = static_cast<RoomSwitchSubPage *>(page.subPage(tab));
        // The refresh has to be over before the record is cleared below, or its traffic would run
        // on into the counted part.
        QTRY_VERIFY(!subPage->watcher()->isWatching());

        // Created after the refresh, so the spies count just what the presses and the rebuild
        // emit. Floor heating shares the AC signal; there is no third spy.
        QSignalSpy lightStatus(&g_broadcastSocket, &BroadcastSocket::signalsLightStatus);
        QSignalSpy acStatus(&g_broadcastSocket, &BroadcastSocket::signalsACStatus);
        m_bus->clearReceived();
        QTest::mousePress(subPage->allSwitch()->labelCheckBox(), Qt::LeftButton);
        // Waiting for the number of devices alone lets the test go on as soon as enough are
        // reached; the following 100 ms give a surplus device time to show up before the whole
        // list is compared.
        QTRY_COMPARE(reached(*m_bus).size(), switched.size());
        QTest::qWait(100);
        QCOMPARE(reached(*m_bus), switched);
        // On is the level 100 for lights and 1 for both climate tabs; off is 0 on all three.
        QCOMPARE(subPage->allSwitch()->state(), tab == 0 ? 100 : 1);

        // All Off uses the same setters and targets as All On, so without clearing, the old
        // entries would satisfy the next comparison at once.
        m_bus->clearReceived();
        QTest::mousePress(subPage->allSwitch()->labelCheckBox(), Qt::LeftButton);
        QTRY_COMPARE(reached(*m_bus), switched);
        QCOMPARE(subPage->allSwitch()->state(), 0);
        // The first argument of the two signals in order: 100 then 0 on the lighting tab, 1 then 0
        // on the others.
        const QList<QVariant> sent = {tab == 0 ? 100 : 1, 0};
        QSignalSpy &spy = tab == 0 ? lightStatus : acStatus;
        QCOMPARE(spy.size(), 2);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QList<QVariant>{spy.at(0).at(0), spy.at(1).at(0)}), sent);
        // The chosen spy already holds two signals, so a sum of two means that the other kind was
        // never emitted.
        QCOMPARE(lightStatus.size() + acStatus.size(), 2);

        // A rebuild turns the switch off and sends nothing.
        subPage->loadItems(1);
        QCOMPARE(subPage->allSwitch()->state(), 0);
        QCOMPARE(lightStatus.size() + acStatus.size(), 2);
    }

    // "rows" holds SQL statements joined by semicolons, "kind" goes to makeSubPage() and "icon"
    // names the picture to press. In each row exactly one of "navigation" and "information" is
    // filled: the press either opens a page or explains the refusal.
    void headerIcons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("navigation");
        QTest::addColumn<QString>("information");
        // Each arg() fills the lowest marker left, so the chained values are light_id, light_type,
        // device, channel, rgb and version. Subnet 1, original type 600 and room 1 are fixed.
        const QString light = QStringLiteral("insert into tbl_light(light_id,light_type,subnet_id,device_id,channel,"
                                             "rgb,original_type,version,room_id) values(%1,%2,1,%3,%4,%5,600,'%6',1);");
        const QString climate =
            QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,subnet_id,device_id,channel,"
                           "original_type,version,room_id) values(%1,1,30,1,%2,'%3',1);");
        // The first value is 0 for lights, 1 for air conditioners and 2 for floor heating; the
        // second is matched with the device's original_type. The minimum is written without the
        // "V" that the device's version carries.
        const QString minimum = QStringLiteral("insert into tbl_schedule_version(schedule_type,type,version) "
                                               "values(%1,%2,'%3');");
        const QString lightsRefused = QStringLiteral("Your lights don't support the light schedule.");

        // The energy rows write no minimum version: this icon works whatever the firmware. The
        // last two navigation fields are the room and the category, 0 to 2 in the order of the
        // tabs.
        QTest::newRow("light energy") << "lighting" << light.arg(1).arg(1).arg(20).arg(1).arg(0).arg("V1.00")
                                      << "energy" << "Energy Detail|Light Detail|1|0" << "";
        QTest::newRow("ac energy") << "ac" << climate.arg(0).arg(700).arg("V1.00") << "energy"
                                   << "Energy Detail|AC Detail|1|1" << "";
        QTest::newRow("floor heat energy") << "floorheat" << climate.arg(2).arg(700).arg("V1.00") << "energy"
                                           << "Energy Detail|FH Detail|1|2" << "";
        // V1.02 against a minimum of 1.02: being equal is enough. The next row has V1.01 and is
        // refused.
        QTest::newRow("dimmer with a new enough firmware")
            << "lighting" << light.arg(1).arg(1).arg(20).arg(1).arg(0).arg("V1.02") + minimum.arg(0).arg(600).arg("1.02")
            << "schedule" << "Light Schedule|Light Schedule|1|" << "";
        QTest::newRow("dimmer one step too old")
            << "lighting" << light.arg(1).arg(1).arg(20).arg(1).arg(0).arg("V1.01") + minimum.arg(0).arg(600).arg("1.02")
            << "schedule" << "" << lightsRefused;
        // V2.00 is well above the minimum of 1.00, so it is light type 7 and not the version that
        // causes the refusal.
        QTest::newRow("a scene light never")
            << "lighting" << light.arg(1).arg(7).arg(20).arg(1).arg(0).arg("V2.00") + minimum.arg(0).arg(600).arg("1.00")
            << "schedule" << "" << lightsRefused;
        QTest::newRow("no light at all") << "lighting" << minimum.arg(0).arg(600).arg("1.00") << "schedule" << ""
                                         << lightsRefused;
        // The four rows share light_id 1 and are one light with rgb 1 to 4. The fourth has channel
        // 0, so its V0.10 is left out and the three at V1.00 meet the minimum of 1.00.
        QTest::newRow("colour light whose white channel has no channel: judged on three")
            << "lighting"
            << light.arg(1).arg(2).arg(20).arg(1).arg(1).arg("V1.00") + light.arg(1).arg(2).arg(20).arg(2).arg(2).arg("V1.00")
                   + light.arg(1).arg(2).arg(20).arg(3).arg(3).arg("V1.00")
                   + light.arg(1).arg(2).arg(21).arg(0).arg(4).arg("V0.10") + minimum.arg(0).arg(600).arg("1.00")
            << "schedule" << "Light Schedule|Light Schedule|1|" << "";
        // Differs from the row before in one number: the white channel is now 4, so its V0.10
        // counts and fails the whole light.
        QTest::newRow("colour light whose white channel is too old")
            << "lighting"
            << light.arg(1).arg(2).arg(20).arg(1).arg(1).arg("V1.00") + light.arg(1).arg(2).arg(20).arg(2).arg(2).arg("V1.00")
                   + light.arg(1).arg(2).arg(20).arg(3).arg(3).arg("V1.00")
                   + light.arg(1).arg(2).arg(21).arg(4).arg(4).arg("V0.10") + minimum.arg(0).arg(600).arg("1.00")
            << "schedule" << "" << lightsRefused;
        // Type 701 has no minimum of its own, so its V3.00 does not help; the second unit, type
        // 700 at V1.50, equals its minimum, and one passing unit is enough.
        QTest::newRow("second air conditioner passes at its exact version")
            << "ac" << climate.arg(0).arg(701).arg("V3.00") + climate.arg(1).arg(700).arg("V1.50")
                   + minimum.arg(1).arg(700).arg("1.50")
            << "schedule" << "Schedule Detail|AC Schedule Detail|1|1" << "";
        // Type 700 and V3.00 would pass, but the minimum is filed under 2, floor heating, and must
        // not count for the AC page.
        QTest::newRow("air conditioner with a floor-heating minimum only")
            << "ac" << climate.arg(0).arg(700).arg("V3.00") + minimum.arg(2).arg(700).arg("1.00") << "schedule" << ""
            << "Your acs don't support the ac schedule";
        QTest::newRow("floor heating passes")
            << "floorheat" << climate.arg(3).arg(700).arg("V1.00") + minimum.arg(2).arg(700).arg("1.00") << "schedule"
            << "Schedule Detail|FH Schedule Detail|1|2" << "";
        QTest::newRow("floor heating with an air-conditioner minimum only")
            << "floorheat" << climate.arg(2).arg(700).arg("V3.00") + minimum.arg(1).arg(700).arg("1.00") << "schedule"
            << "" << "Your floor heat don't support the floor heat schedule";
    }

    // The energy icon opens the room's consumption of the category; the schedule icon opens the schedules
    // once one device's firmware offers them, and otherwise says why not.
    void headerIcons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, rows);
        QFETCH(QString, icon);
        QFETCH(QString, navigation);
        QFETCH(QString, information);
        // Skipping empty parts drops the piece after the last semicolon. The split is plain text,
        // so no value in the rows may contain a semicolon.
        for (const QString &statement : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(run(statement));
        const std::unique_ptr<RoomSwitchSubPage> page = makeSubPage(kind);
        page->loadItems(1);
        page->show();
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        // The message list is shared and outlives a test, so it is emptied just before the press.
        TileBench::information().clear();
        QTest::mousePress(icon == QLatin1String("energy") ? page->labelEnergy() : page->labelSchedule(),
                          Qt::LeftButton);
        // Both lists are compared for each row, so a refusal that also navigates fails, and so
        // does a navigation that also shows a message.
        QCOMPARE(navigations(pages), navigation.isEmpty() ? QStringList() : QStringList{navigation});
        QCOMPARE(TileBench::information(), information.isEmpty() ? QStringList() : QStringList{information});
    }

    // A rebuild for another room replaces the tiles at once, from the first cell, without the old stretches.
    void rebuildForAnotherRoom()
    {
        QVERIFY(addLight(1, 1, 0, QStringLiteral("Desk"), 20, 1));
        QVERIFY(addLight(1, 2, 0, QStringLiteral("Ceiling"), 20, 2));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(addLight(2, i, 0, QStringLiteral("Kitchen %1").arg(i), 21, i));
        PageRoomOperateLighting page;
        // Wide enough for three columns.
        page.resize(1800, 1000);
        page.show();
        // The number of columns depends on the width, so the window is on screen at its full size
        // before tiles are placed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.loadItems(1);
        const QList<PollingTile *> old = page.tiles();
        // QPointer becomes null when the tile is destroyed; the raw pointers in "old" would not
        // tell.
        QPointer<PollingTile> first = old.first();
        page.loadItems(2);
        QCOMPARE(page.roomId(), 2);
        QCOMPARE(page.refreshKey(), QStringLiteral("2_lighting"));
        const QList<PollingTile *> tiles = page.tiles();
        QCOMPARE(tiles.size(), 4);
        // Comparing addresses is sound here because the old tiles are not destroyed yet, so a new
        // tile cannot have been given the address of an old one.
        for (PollingTile *tile : old)
            QVERIFY(!tiles.contains(tile));
        auto *grid = qobject_cast<QGridLayout *>(page.groupBoxItems()->layout());
        // The old tiles must have left the layout already, although they still exist as objects.
        QCOMPARE(grid->count(), 4);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(tiles.first()), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QPoint(column, row), QPoint(0, 0));
        // Two tiles had stretched column 2 and row 1; four tiles in three columns stretch only column 3 and row 2.
        QCOMPARE(grid->columnStretch(2), 0);
        // Row 1 now holds the fourth tile; a stretch left over from the Hall would give it part of
        // the spare height.
        QCOMPARE(grid->rowStretch(1), 0);
        QCOMPARE(grid->columnStretch(3), 1);
        QCOMPARE(grid->rowStretch(2), 1);
        // The first check shows that loadItems() does not destroy the old tile on the spot, the
        // second that it goes once the event loop runs.
        QVERIFY(first);
        QTRY_VERIFY(!first);
    }
};

QTEST_MAIN(TestRoomSubPages)
#include "tst_roomsubpages.moc"
