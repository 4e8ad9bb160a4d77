// The category pages of lights and climate devices and their room groups:
// which rooms a page lists and in which order, the tiles a group makes from
// its rows and where it puts them, the staggered refresh of groups and tiles,
// the watcher's end, All Off / All On, and the way in from Home.

#include "app/pagetable.h"
#include "core/fixedtext.h"
#include "frame/mainwindow.h"
#include "frame/refreshingctrl.h"
#include "frame/settingitem.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/allswitchctrl.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagedeviceoperateac.h"
#include "pages/operate/pagedeviceoperatefloorheat.h"
#include "pages/operate/pagedeviceoperatelighting.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/roomitem.h"
#include "projectfixture.h"
#include "tests/support/fakelightdevice.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/floorheatitem.h"
#include "tiles/lighting_climate/lightitem.h"

#include <QElapsedTimer>
#include <QSet>
#include <QGridLayout>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace ProjectFixture;

namespace {

std::unique_ptr<PageDeviceOperate> makePage(int category)
{
    const QString id = deviceCategoryName(category);
    switch (category) {
    case DeviceCategoryLighting:
        return std::make_unique<PageDeviceOperateLighting>(id, id);
    case DeviceCategoryAC:
        return std::make_unique<PageDeviceOperateAC>(id, id);
    default:
        return std::make_unique<PageDeviceOperateFloorHeat>(id, id);
    }
}

QString captions(const PageDeviceOperate &page)
{
    QStringList names;
    for (const RoomItem *group : page.roomItems())
        names << group->title()->text();
    return names.join(QLatin1Char(','));
}

// What a tile was made from: its class and the fields a group fills or corrects.
QString describe(PollingTile *tile)
{
    if (auto *light = qobject_cast<LightItem *>(tile)) {
        const LightRecord r = light->record();
        const QString levels = QStringLiteral("[%1,%2,%3,%4] %5/%6/%7,%8/%9/%10")
            .arg(r.brightness[0])
            .arg(r.brightness[1])
            .arg(r.brightness[2])
            .arg(r.brightness[3])
            .arg(r.subnet_id[1])
            .arg(r.device_id[1])
            .arg(r.channel[1])
            .arg(r.subnet_id[3])
            .arg(r.device_id[3])
            .arg(r.channel[3]);
        return QStringLiteral("light %1 ").arg(r.light_id) + fieldText(r.light_remark) + QLatin1Char(' ') + levels;
    }
    const AirConditionerRecord r = qobject_cast<ClimateTile *>(tile)->record();
    return QStringLiteral("%1 %2 %3/%4/%5 %6 %7 %8")
        .arg(qobject_cast<ACItem *>(tile) ? QStringLiteral("ac") : QStringLiteral("fh"))
        .arg(r.air_conditioner_no)
        .arg(r.current_cool_temperature)
        .arg(r.current_heat_temperature)
        .arg(r.current_auto_temperature)
        .arg(fieldText(r.low_limit), fieldText(r.high_limit), fieldText(r.function));
}

int columnOf(const QGridLayout *grid, QWidget *widget)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return row * 100 + column;
}

} // namespace

class TestCategoryPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        m_bus = TileBench::beginTest();
        QVERIFY(m_bus);
        QVERIFY(ProjectFixture::empty());
        QVERIFY(run(QStringLiteral("insert into tbl_region(region_name,region_id) values('Annex',2)")));
        QVERIFY(run(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values('First',2,1),"
                                   "('Ground',1,2)")));
        QVERIFY(addRoom(7, QStringLiteral("Shed"), 1, 2));
        QVERIFY(addRoom(5, QStringLiteral("Attic"), 2, 1));
        QVERIFY(addRoom(3, QStringLiteral("Kitchen"), 1, 1));
        QVERIFY(addRoom(1, QStringLiteral("Hall"), 1, 1, QStringLiteral("room_9")));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void categoryFromTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("categories");
        QTest::newRow("light main row") << "insert into tbl_light(light_id,rgb,room_id) values(1,1,1)" << "Lighting";
        QTest::newRow("light channel row only") << "insert into tbl_light(light_id,rgb,room_id) values(1,2,1)" << "";
        QTest::newRow("air conditioner 1") << "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(1,1)"
                                           << "AC";
        QTest::newRow("floor heating 2") << "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(2,1)"
                                         << "Floor Heat";
        QTest::newRow("security module") << "insert into tbl_security(room_id) values(1)" << "Security";
        QTest::newRow("security sensor only") << "insert into tbl_sensor(room_id) values(1)" << "Security";
        QTest::newRow("energy meter") << "insert into tbl_power_meter(room_id) values(1)" << "Energy Meter";
        QTest::newRow("mood") << "insert into tbl_mood(room_id) values(1)" << "Moods";
        QTest::newRow("weather station") << "insert into tbl_weather(room_id) values(1)" << "Weather Station";
        QTest::newRow("health sensor") << "insert into tbl_health_sensor(room_id) values(1)" << "Health Sensor";
        QTest::newRow("water manager") << "insert into tbl_water_manager(room_id) values(1)" << "Water Manager";
        QTest::newRow("voq point") << "insert into tbl_voq(room_id) values(1)" << "VOQ";
        QTest::newRow("another room's row") << "insert into tbl_voq(room_id) values(2)" << "";
    }

    // Each device table gives its own category, and only that one, to the room its row names.
    void categoryFromTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, categories);
        QVERIFY(run(sql));
        QStringList present;
        for (int category = 0; category < kDeviceCategoryCount; ++category) {
            if (roomHasCategory(1, category))
                present << deviceCategoryName(category);
            // The same answer from the rows a page reads for all its rooms at once.
            QCOMPARE(roomHasCategory(1, category, readCategoryRows(category)), roomHasCategory(1, category));
        }
        QCOMPARE(present.join(QLatin1Char(',')), categories);
    }

    // The rows read for one entry are not kept: the next entry sees a light added meanwhile.
    void entrySeesNewRows()
    {
        const QString light = QStringLiteral("insert into tbl_light(light_id,light_type,subnet_id,device_id,channel,"
                                             "rgb,room_id) values(%1,1,1,20,1,0,1)");
        QVERIFY(run(light.arg(1)));
        const std::unique_ptr<PageDeviceOperate> page = makePage(DeviceCategoryLighting);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page->roomItems().value(0)->tiles().size(), 1);
        QVERIFY(run(light.arg(2)));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page->roomItems().size(), 1);
        QCOMPARE(page->roomItems().value(0)->tiles().size(), 2);
        QVERIFY(run(QStringLiteral("insert into tbl_light(light_id,rgb,room_id) values(1,0,3)")));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page->roomItems().size(), 2);
    }

    // A band kept for the next entry shows what a new band would: caption, picture, tiles
    // and their places read anew; a room that lost its lights drops out, a new one joins;
    // a band the user scrolled is made anew instead.
    void refilledBandAsNew()
    {
        for (int id = 1; id <= 4; ++id)
            QVERIFY(addLight(1, id, 1, QStringLiteral("Hall %1").arg(id), 20, id));
        QVERIFY(addLight(3, 1, 1, QStringLiteral("Stove"), 21, 1));
        const std::unique_ptr<PageDeviceOperate> page = makePage(DeviceCategoryLighting);
        page->resize(1200, 1000);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QPointer<RoomItem> hall;
        for (RoomItem *band : page->roomItems())
            hall = band->roomId() == 1 ? band : hall.data();
        QVERIFY(hall);

        QVERIFY(run(QStringLiteral("update tbl_room set room_name='Foyer',icon_name='room_4' where room_id=1")));
        QVERIFY(run(QStringLiteral("delete from tbl_light where room_id=1 and light_id=2")));
        QVERIFY(run(QStringLiteral("delete from tbl_light where room_id=3")));
        QVERIFY(addLight(5, 1, 1, QStringLiteral("Skylight"), 22, 1));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page->roomItems().value(0), hall.data());
        QCOMPARE(captions(*page), QStringLiteral("Villa-Ground-Foyer,Villa-First-Attic"));

        // The same project on a page that never showed it before.
        const auto describeBands = [](PageDeviceOperate &shown) {
            QCoreApplication::sendPostedEvents();
            QStringList bands;
            for (RoomItem *band : shown.roomItems()) {
                QStringList tiles;
                for (PollingTile *tile : band->tiles())
                    tiles << describe(tile) + QStringLiteral(" at %1,%2").arg(tile->x()).arg(tile->y());
                bands << band->title()->text() + QLatin1Char(' ') + band->pictureName() + QLatin1Char(' ')
                        + tiles.join(QLatin1Char(';'));
            }
            return bands;
        };
        const QStringList refilled = describeBands(*page);
        page->hide();
        const std::unique_ptr<PageDeviceOperate> fresh = makePage(DeviceCategoryLighting);
        fresh->resize(1200, 1000);
        fresh->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(refilled, describeBands(*fresh));
        QCOMPARE(refilled.value(0).count(QLatin1Char(';')), 2);
        fresh->hide();

        page->show();
        QCoreApplication::sendPostedEvents();
        QScrollBar *sideways = page->roomItems().value(0)->findChild<QtMaterialCanvas *>()->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(page->roomItems().value(0) != hall.data());
        QCOMPARE(page->roomItems().value(0)->findChild<QtMaterialCanvas *>()->horizontalScrollBar()->value(), 0);
        QTRY_VERIFY(!hall);
    }

    // Coming back to a page scrolled down shows its first rooms again, as when every
    // band was made anew; so does the page's scroll bar flash as the place changes.
    void reentryStartsAtTop()
    {
        for (int room : {1, 3, 5, 7})
            QVERIFY(addLight(room, 1, 1, QStringLiteral("Lamp"), 20, 1));
        const std::unique_ptr<PageDeviceOperate> page = makePage(DeviceCategoryLighting);
        page->resize(1200, 700);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCoreApplication::sendPostedEvents();
        QScrollBar *down = page->findChild<QtMaterialCanvas *>()->verticalScrollBar();
        QVERIFY(down->maximum() > 400);
        down->setValue(400);
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(down->value(), 0);
    }

    void roomsListed_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("listed");
        const QString light = QStringLiteral("insert into tbl_light(light_id,light_type,subnet_id,device_id,channel,"
                                             "rgb,room_id) values(1,1,1,20,1,%1,%2);");
        const QString climate = QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,subnet_id,"
                                               "device_id,channel,room_id) values(%1,1,30,1,%2);");
        const QString mixed = light.arg(0).arg(7) + light.arg(1).arg(5) + light.arg(2).arg(3) + climate.arg(0).arg(3)
            + climate.arg(3).arg(1) + climate.arg(1).arg(7) + climate.arg(2).arg(7);
        QTest::newRow("Lighting: main rows only, by region, floor and room")
            << int(DeviceCategoryLighting) << mixed << "Villa-First-Attic,Annex-Ground-Shed";
        QTest::newRow("AC: numbers 0 and 1") << int(DeviceCategoryAC) << mixed << "Villa-Ground-Kitchen,Annex-Ground-Shed";
        QTest::newRow("Floor Heat: numbers 2 and 3") << int(DeviceCategoryFloorHeat) << mixed
                                                     << "Villa-Ground-Hall,Annex-Ground-Shed";
        QTest::newRow("no devices") << int(DeviceCategoryLighting) << QString() << "";
    }

    // A page lists each room that has its category, in region, floor and room order, one group per row.
    void roomsListed()
    {
        QFETCH(int, category);
        QFETCH(QString, rows);
        QFETCH(QString, listed);
        for (const QString &statement : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(run(statement));
        const std::unique_ptr<PageDeviceOperate> page = makePage(category);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(captions(*page), listed);
        const QList<RoomItem *> groups = page->roomItems();
        auto *grid = qobject_cast<QGridLayout *>(page->contentBox()->layout());
        for (int i = 0; i < groups.size(); ++i) {
            QCOMPARE(groups.at(i)->category(), category);
            QCOMPARE(columnOf(grid, groups.at(i)), i * 100);
        }
        QCOMPARE(grid->spacing(), 20);
        QCOMPARE(grid->rowStretch(groups.size()), 1);
    }

    void tilesMade_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("tiles");
        const QString light =
            QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                           "brightness,rgb,room_id) values(%1,%2,'%3',1,%4,%5,%6,%7,%8);");
        const QString climate =
            QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,subnet_id,"
                           "device_id,channel,current_cool_temperature,current_heat_temperature,"
                           "current_auto_temperature,high_limit,room_id) values(%1,%2,1,30,1,%3,%4,%5,'%6',%7);");
        QTest::newRow("lights by light id, levels by kind, missing channel rows empty")
            << int(DeviceCategoryLighting)
            << light.arg(4).arg(8).arg("White").arg(22).arg(1).arg(60 * 256 + 5).arg(0).arg(1)
                   + light.arg(2).arg(6).arg("Strip").arg(21).arg(1).arg(50 * 65536 + 75 * 256 + 100).arg(0).arg(1)
                   + light.arg(3).arg(2).arg("Mixer").arg(23).arg(1).arg(10).arg(1).arg(1)
                   + light.arg(3).arg(2).arg("").arg(23).arg(2).arg(20).arg(2).arg(1)
                   + light.arg(3).arg(2).arg("").arg(24).arg(7).arg(40).arg(4).arg(1)
                   + light.arg(1).arg(1).arg("Other room").arg(20).arg(1).arg(0).arg(0).arg(3)
            << QStringList{"light 2 Strip [50,75,100,0] 0/0/0,0/0/0", "light 3 Mixer [10,20,0,40] 1/23/2,1/24/7",
                           "light 4 White [60,5,0,0] 0/0/0,0/0/0"};
        QTest::newRow("air conditioners by number, corrected by type")
            << int(DeviceCategoryAC)
            << climate.arg(1).arg(0).arg(16).arg(31).arg(30).arg("").arg(1)
                   + climate.arg(0).arg(1).arg(16).arg(31).arg(30).arg("").arg(1)
                   + climate.arg(2).arg(0).arg(26).arg(26).arg(26).arg("").arg(1)
            << QStringList{"ac 0 26/26/30 17_17_17 30_30_30 0_0_0_0_0_0_0_0",
                           "ac 1 16/31/30 0_0_0 60_60_60 0_0_0_0_0_0_0_0"};
        QTest::newRow("floor heatings keep their temperatures and take single-number defaults")
            << int(DeviceCategoryFloorHeat)
            << climate.arg(3).arg(1).arg(35).arg(16).arg(26).arg("40").arg(1)
                   + climate.arg(0).arg(0).arg(26).arg(26).arg(26).arg("").arg(1)
            << QStringList{"fh 3 35/16/26 0 40 0"};
    }

    // A group makes one tile per row of its category and room, in the rows' order, from the record the
    // row gives once unpacked and completed.
    void tilesMade()
    {
        QFETCH(int, category);
        QFETCH(QString, rows);
        QFETCH(QStringList, tiles);
        for (const QString &statement : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(run(statement));
        RoomItem group(1, category);
        QStringList made;
        for (PollingTile *tile : group.tiles())
            made << describe(tile);
        QCOMPARE(made, tiles);
        // A page reads every room's rows at once; its groups must be made the same.
        RoomItem fromAllRooms(1, QStringList(), QString(), category, readCategoryRows(category));
        made.clear();
        for (PollingTile *tile : fromAllRooms.tiles())
            made << describe(tile);
        QCOMPARE(made, tiles);
    }

    void groupPlacement_data()
    {
        QTest::addColumn<int>("lights");
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<int>("stretchColumn");
        QTest::addColumn<int>("stretchRow");
        QTest::newRow("two in three columns") << 2 << QList<int>{0, 1} << 2 << 1;
        QTest::newRow("a full row") << 3 << QList<int>{0, 1, 2} << 3 << 1;
        QTest::newRow("more than the columns: the row goes on") << 5 << QList<int>{0, 1, 2, 3, 4} << 5 << 1;
        QTest::newRow("none") << 0 << QList<int>{} << 3 << 0;
    }

    // In a band about 1800 pixels wide (three 500-pixel columns) the tiles stand in one row, the
    // ones beyond the columns to be scrolled to sideways; the row below and the column after the
    // tiles stretch; the band stays 400 pixels high.
    void groupPlacement()
    {
        QFETCH(int, lights);
        QFETCH(QList<int>, cells);
        QFETCH(int, stretchColumn);
        QFETCH(int, stretchRow);
        for (int i = 0; i < lights; ++i)
            QVERIFY(addLight(1, i + 1, 1, QStringLiteral("Light %1").arg(i + 1), 20, i + 1));
        RoomItem group(1, DeviceCategoryLighting);
        group.resize(1800, 400);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        auto *grid = qobject_cast<QGridLayout *>(group.tileBox()->layout());
        QCOMPARE(grid->verticalSpacing(), 20);
        QList<int> placed;
        for (PollingTile *tile : group.tiles())
            placed << columnOf(grid, tile);
        QCOMPARE(placed, cells);
        QCOMPARE(grid->columnStretch(stretchColumn), 1);
        QCOMPARE(grid->rowStretch(stretchRow), 1);
        QCOMPARE(group.height(), 400);
        QCOMPARE(group.isRefreshFinished(), lights == 0);
    }

    void longRoomHeader_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("width");
        const QString hebrew = QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa ");
        for (int width : {1280, 1920}) {
            // A 400-letter room ran off the page's edge with no ellipsis.
            QTest::addRow("400-letter room at %d", width)
                << "Villa" << QStringLiteral("conferenceroomeastwing").repeated(19) << width;
            // A 200-letter region: cut first, the room's own name kept.
            QTest::addRow("200-letter region at %d", width)
                << QStringLiteral("Harbour street office tower ").repeated(8).left(200) << "Guest bedroom" << width;
            QTest::addRow("Hebrew region and room at %d", width) << hebrew.repeated(25) << hebrew.repeated(2) << width;
            // Names that fit are shown whole.
            QTest::addRow("short names at %d", width) << "Villa" << "Hall" << width;
        }
    }

    // A device page's room header keeps to its band however long the names, ends in an ellipsis where
    // cut and keeps the room's own name where it fits beside the cut region and floor.
    void longRoomHeader()
    {
        QFETCH(QString, region);
        QFETCH(QString, room);
        QFETCH(int, width);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_region set region_name = ? where region_id = 1"), {region}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_room set room_name = ? where room_id = 1"), {room}));
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        RoomItem group(1, DeviceCategoryLighting);
        // The band's width on a page of that screen.
        group.resize(width - 80, 400);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QVERIFY2(group.minimumSizeHint().width() <= width - 80, qPrintable(QString::number(group.minimumSizeHint().width())));
        ElidingLabel *title = group.title();
        QCOMPARE(title->text(), region + QStringLiteral("-Ground-") + room);
        QVERIFY(group.rect().contains(title->geometry()));
        const QString shown = title->shownText();
        const QFontMetrics metrics(title->font());
        QVERIFY(metrics.horizontalAdvance(shown) <= title->contentsRect().width());
        if (metrics.horizontalAdvance(title->text()) <= title->contentsRect().width()) {
            QCOMPARE(shown, title->text());
            return;
        }
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        if (metrics.horizontalAdvance(QStringLiteral("\u2026-\u2026-") + room) <= title->contentsRect().width())
            QVERIFY2(shown.endsWith(QLatin1Char('-') + room), qPrintable(shown));
    }

    // A group's title and picture come from its room; a room without a row gives "--" and no picture;
    // a category without tiles of its own is finished at once.
    void groupOfMissingRoom()
    {
        RoomItem hall(1, DeviceCategoryLighting);
        QCOMPARE(hall.title()->text(), QStringLiteral("Villa-Ground-Hall"));
        QCOMPARE(hall.pictureName(), QStringLiteral("room_9"));
        RoomItem gone(42, DeviceCategoryLighting);
        QCOMPARE(gone.title()->text(), QStringLiteral("--"));
        QCOMPARE(gone.pictureName(), QString());
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        for (int category : {int(DeviceCategoryMoods), 42}) {
            RoomItem other(1, category);
            QVERIFY(other.tiles().isEmpty());
            other.startRefreshDelayed(0);
            QVERIFY(other.isRefreshFinished());
            QCOMPARE(qobject_cast<QGridLayout *>(other.tileBox()->layout())->rowStretch(0), 1);
        }
    }

    // A delay of 0 or less starts at once; two delayed starts in a row start once, after the second's delay,
    // whether it is longer or shorter than what the first had left.
    void groupStartDelay()
    {
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        m_bus->addDevice<FakeLightDevice>(1, 20);
        RoomItem group(1, DeviceCategoryLighting);
        group.show();
        group.startRefreshDelayed(-5);
        QVERIFY(group.tiles().first()->isPolling());
        QVERIFY(!group.isStartPending());
        QTRY_VERIFY(group.isRefreshFinished());

        // Each start reads the light's model once: a late answer must not bring a resend.
        PollingTile::setTimerPeriod(60000);
        int starts = 0;
        connect(m_bus.get(), &FakeBus::frameReceived, this, [&starts](const QByteArray &frame) {
            starts += decodeFakeCommand(frame).name == QLatin1String("readDeviceVersion");
        });
        // The pending delays are read back, not slept through: a stall then cannot run a start early.
        group.startRefreshDelayed(300);
        group.startRefreshDelayed(60000);
        QVERIFY2(group.pendingStartMs() > 1000, qPrintable(QString::number(group.pendingStartMs())));
        QElapsedTimer clock;
        clock.start();
        group.startRefreshDelayed(300);
        QVERIFY2(group.pendingStartMs() < 1000, qPrintable(QString::number(group.pendingStartMs())));
        QCOMPARE(starts, 0);
        QTRY_COMPARE(starts, 1);
        QVERIFY2(clock.elapsed() >= 280, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!group.isStartPending());
        QTest::qWait(400);
        QCOMPARE(starts, 1);
    }

    // Group i starts i x 100 ms after the first and its tile j j x 100 ms after that; the line then reports success.
    void staggeredGroups()
    {
        for (int room : {1, 3, 5}) {
            for (int j = 0; j < 2; ++j) {
                const int device = 20 + room * 2 + j;
                QVERIFY(addLight(room, j + 1, 1, QStringLiteral("Light %1").arg(j), device, 1));
                m_bus->addDevice<FakeLightDevice>(1, device);
            }
        }
        PageDeviceOperateLighting page(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        page.show();
        // Each group's tiles run from the group's start; the groups' starts from the first.
        checkStaggeredRefresh([] { emit g_broadcastSocket.signalsPageEnter(QString(), QString()); },
                              page.refreshingCtrl(),
                              {{22, 0}, {23, 100}, {26, 100}, {27, 200}, {30, 200}, {31, 300}},
                              {{22, 23}, {26, 27}, {30, 31}, {22, 26, 30}}, QStringLiteral("all_lightings"));
    }

    void refreshEnd_data()
    {
        QTest::addColumn<int>("lights");
        QTest::addColumn<int>("answering");
        QTest::addColumn<QString>("status");
        QTest::newRow("no room to list") << 0 << 0 << "Refresh Successfully";
        QTest::newRow("every device answers") << 2 << 2 << "Refresh Successfully";
        QTest::newRow("a device lost") << 2 << 1 << "Refresh finished: 1 of 2 devices lost connection";
    }

    // The watcher ends the line once every group is done: success only when nothing was lost.
    void refreshEnd()
    {
        QFETCH(int, lights);
        QFETCH(int, answering);
        QFETCH(QString, status);
        for (int i = 0; i < lights; ++i)
            QVERIFY(addLight(1 + 2 * i, 1, 0, QStringLiteral("Light"), 20 + i, 1));
        for (int i = 0; i < answering; ++i)
            m_bus->addDevice<FakeLightDevice>(1, 20 + i);
        PageDeviceOperateLighting page(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(page.refreshingCtrl()->isVisible());
        QTRY_VERIFY(!page.watcher()->isWatching());
        QCOMPARE(page.refreshingCtrl()->statusText(), status);
    }

    void refreshEndWithoutDroppedTile_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted") << true;
        QTest::newRow("discarded") << false;
    }

    // A tile deleted or discarded during the refresh drops out of the count: it is neither read
    // after deletion nor waited for.
    void refreshEndWithoutDroppedTile()
    {
        QFETCH(bool, deleted);
        QVERIFY(addLight(1, 1, 0, QStringLiteral("Light"), 20, 1));
        QVERIFY(addLight(1, 2, 0, QStringLiteral("Light"), 21, 1));
        m_bus->addDevice<FakeLightDevice>(1, 20);
        PageDeviceOperateLighting page(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(page.watcher()->isWatching());
        const QList<PollingTile *> tiles = page.roomItems().first()->tiles();
        QCOMPARE(tiles.size(), 2);
        for (PollingTile *tile : tiles) {
            if (qobject_cast<LightItem *>(tile)->record().light_id != 2)
                continue;
            if (deleted)
                delete tile;
            else
                discardTile(tile);
        }
        QTRY_VERIFY(!page.watcher()->isWatching());
        QCOMPARE(page.refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
    }

    // Entering makes the tiles anew, turns the switch off and refreshes; a hidden page changes nothing;
    // the refresh icon restarts a running refresh; leaving ends the watch without success.
    void entryAndLeaving()
    {
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        m_bus->addDevice<FakeLightDevice>(1, 20);
        PageDeviceOperateLighting page(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QVERIFY(page.roomItems().isEmpty());

        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QTRY_VERIFY(!page.watcher()->isWatching());
        QTest::mousePress(page.allSwitch()->labelCheckBox(), Qt::LeftButton);
        QCOMPARE(page.allSwitch()->state(), 100);
        const QPointer<RoomItem> old = page.roomItems().first();
        const QPointer<PollingTile> oldTile = old->tiles().first();
        QVERIFY(addLight(3, 1, 1, QStringLiteral("Spots"), 21, 1));

        page.hide();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page.allSwitch()->state(), 100);
        QCOMPARE(page.roomItems(), QList<RoomItem *>{old.data()});

        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page.allSwitch()->state(), 0);
        QCOMPARE(captions(page), QStringLiteral("Villa-Ground-Hall,Villa-Ground-Kitchen"));
        QCOMPARE(page.roomItems().first()->tiles().size(), 1);
        QVERIFY(!page.roomItems().first()->tiles().contains(oldTile.data()));
        QTRY_VERIFY(!oldTile);
        QVERIFY(page.watcher()->isWatching());

        QTest::mouseClick(page.labelRefresh(), Qt::LeftButton);
        QCOMPARE(page.refreshingCtrl()->statusText(), QStringLiteral("Start Refreshing..."));
        QVERIFY(page.roomItems().first()->tiles().first()->isPolling());

        page.hide();
        emit g_broadcastSocket.signalsStopRefresh(false);
        QTest::qWait(300);
        QVERIFY(!page.watcher()->isWatching());
        QVERIFY(page.refreshingCtrl()->statusText() != QStringLiteral("Refresh Successfully"));
    }

    void leavingEarly_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("stop");
        QTest::newRow("as the window leaves: hidden, then every refresh stopped") << true << true;
        QTest::newRow("every refresh stopped") << false << true;
        QTest::newRow("hidden") << true << false;
    }

    // Leaving at once after entering: the groups whose staggered start was still pending never start,
    // so no device of theirs is asked anything and no "lost connection" follows onto the next page.
    void leavingEarly()
    {
        QFETCH(bool, hide);
        QFETCH(bool, stop);
        QVERIFY(addRoom(2, QStringLiteral("Lounge")));
        QVERIFY(addRoom(4, QStringLiteral("Study")));
        // The first group, which starts on entering, has a single light; the others two each.
        QVERIFY(addLight(1, 1, 1, QStringLiteral("Lamp1"), 21, 1));
        m_bus->addDevice<FakeLightDevice>(1, 21);
        for (int room : {2, 3, 4, 5, 7}) {
            for (int j = 0; j < 2; ++j) {
                const int device = 20 + room * 2 + j;
                QVERIFY(addLight(room, j + 1, 1, QStringLiteral("Lamp%1").arg(device), device, 1));
                m_bus->addDevice<FakeLightDevice>(1, device);
            }
        }
        QSet<int> asked;
        connect(m_bus.get(), &FakeBus::frameReceived, this,
                [&asked](const QByteArray &frame) { asked.insert(decodeFakeCommand(frame).device); });
        PageDeviceOperateLighting page(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(page.roomItems().size(), 6);
        TileBench::information().clear();
        if (hide)
            page.hide();
        if (stop)
            emit g_broadcastSocket.signalsStopRefresh(false);
        // Hidden or stopped, no group has a start left to run, however long the wait below takes.
        for (const RoomItem *group : page.roomItems())
            QVERIFY(!group->isStartPending());
        // Past the last group's start (500 ms) and the ten tries of a tile that gets no answer.
        QTest::qWait(1200);
        asked.remove(21);
        QCOMPARE(asked, QSet<int>());
        if (stop)
            QCOMPARE(TileBench::information(), QStringList());
    }

    void allSwitch_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("on");
        QTest::newRow("Lighting") << int(DeviceCategoryLighting) << 100;
        QTest::newRow("AC") << int(DeviceCategoryAC) << 1;
        QTest::newRow("Floor Heat") << int(DeviceCategoryFloorHeat) << 1;
    }

    // The first press after entering sends the page's on value, the next 0, on the page's own signal;
    // the words beside the switch send nothing.
    void allSwitch()
    {
        QFETCH(int, category);
        QFETCH(int, on);
        const std::unique_ptr<PageDeviceOperate> page = makePage(category);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QSignalSpy lightStatus(&g_broadcastSocket, &BroadcastSocket::signalsLightStatus);
        QSignalSpy acStatus(&g_broadcastSocket, &BroadcastSocket::signalsACStatus);
        for (QtMaterialLabel *label : page->allSwitch()->findChildren<QtMaterialLabel *>()) {
            if (label != page->allSwitch()->labelCheckBox())
                QTest::mouseClick(label, Qt::LeftButton);
        }
        QTest::mousePress(page->allSwitch()->labelCheckBox(), Qt::LeftButton);
        QTest::mousePress(page->allSwitch()->labelCheckBox(), Qt::LeftButton);
        QSignalSpy &sent = category == DeviceCategoryLighting ? lightStatus : acStatus;
        QCOMPARE(lightStatus.size() + acStatus.size(), 2);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).at(0).toInt(), on);
        QCOMPARE(sent.at(1).at(0).toInt(), 0);
    }

    // Home's category tiles open these pages in the application, which list their rooms at once.
    void openedFromHome()
    {
        QVERIFY(addLight(3, 1, 1, QStringLiteral("Spots"), 21, 1));
        QVERIFY(addClimate(5, 2, QStringLiteral("Attic floor"), 40));
        MainWindow::setPageTable(applicationPageTable());
        MainWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *home = qobject_cast<PageHome *>(window.pages().first());
        QVERIFY(home);
        const QList<SettingItem *> tiles = home->categoryBox()->findChildren<SettingItem *>();
        const QList<std::pair<int, QString>> walk = {{0, "Villa-Ground-Kitchen"}, {2, "Villa-First-Attic"}};
        for (const auto &[index, listed] : walk) {
            emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("Home"), QStringLiteral("Home"), QString(),
                                                        QString());
            QVERIFY(home->isVisible());
            // The tile's own press: on the small offscreen screen a click there can land on another widget.
            emit tiles.at(index)->signalsPressed();
            auto *page = qobject_cast<PageDeviceOperate *>(window.pages().last());
            QVERIFY(page);
            QVERIFY(page->isVisible());
            QCOMPARE(page->category(), index);
            QCOMPARE(captions(*page), listed);
        }
    }
};

QTEST_MAIN(TestCategoryPages)
#include "tst_categorypages.moc"
