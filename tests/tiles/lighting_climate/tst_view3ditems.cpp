// The 3D-view overlays of lights, air conditioners and floor heatings against
// the fake installation: what each icon says of its device, where the icons
// stand (and the position rows made for those without one), the picture
// drawn behind them, which press opens which tile, and the refresh that
// brings the devices' states onto the icons.

#include "core/fixedtext.h"
#include "frame/picturepaths.h"
#include "storage/projectfiles.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/ac3dviewitem.h"
#include "tiles/lighting_climate/floorheat3dviewitem.h"
#include "tiles/lighting_climate/light3dviewitem.h"

#include <QImage>
#include <QtTest>

#include <memory>

using namespace TileBench;

Q_DECLARE_METATYPE(AirConditionerRecord)

namespace {

const QColor kBackground(38, 52, 64);

bool run(const QString &sql, const QVariantList &values = {})
{
    return g_cppSQLite3DB.execSql(sql, values);
}

bool addLight(int lightId, int type, int device, int channel, int brightness = 0, int rgb = 0)
{
    return run(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                              "brightness,rgb,room_id,icon_name_of_light_on,icon_name_of_light_off) "
                              "values(?,?,?,1,?,?,?,?,?,'light_01_on','light_01_off')"),
               {lightId, type, QStringLiteral("Light %1").arg(lightId), device, channel, brightness, rgb, kRoom});
}

bool addClimate(int number, int device, int status = 0)
{
    return run(QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,"
                              "subnet_id,device_id,channel,status,room_id) values(?,0,?,1,?,1,?,?)"),
               {number, QStringLiteral("Unit %1").arg(number), device, status, kRoom});
}

bool place(const char *table, const char *key, int id, int x, int y, int room = kRoom)
{
    return run(QStringLiteral("insert into %1(%2,xp1,yp1,room_id) values(?,?,?,?)")
                   .arg(QLatin1String(table), QLatin1String(key)),
               {id, x, y, room});
}

QString positionRows(const char *table)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)), {});
    QStringList rows;
    while (query.next()) {
        rows << QStringLiteral("%1@%2,%3 r%4")
                    .arg(query.value(1).toInt())
                    .arg(query.value(2).toInt())
                    .arg(query.value(3).toInt())
                    .arg(query.value(4).toInt());
    }
    return rows.join(QLatin1Char(' '));
}

// An overlay of each kind, by name.
std::unique_ptr<View3DItem> makeOverlay(const QString &kind)
{
    if (kind == QLatin1String("light"))
        return std::make_unique<Light3DViewItem>();
    if (kind == QLatin1String("AC"))
        return std::make_unique<AC3DViewItem>();
    return std::make_unique<FloorHeat3DViewItem>();
}

void showOverlay(View3DItem &overlay)
{
    overlay.resize(900, 600);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
}

AirConditionerRecord climate(int number, int status, int mode, int unit)
{
    AirConditionerRecord r;
    r.air_conditioner_no = number;
    r.status = status;
    r.mode = mode;
    r.temperature_unit = unit;
    r.current_temperature = 23;
    r.current_cool_temperature = 21;
    r.current_heat_temperature = 22;
    r.current_auto_temperature = 24;
    r.current_dry_temperature = 25;
    return r;
}

} // namespace

class TestView3DItems : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        for (const char *table :
             {"tbl_3d_view_manager", "tbl_3d_view_light", "tbl_3d_air_conditioner", "tbl_3d_view_sensor"})
            QVERIFY(run(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void statusTexts_data()
    {
        QTest::addColumn<bool>("floorHeating");
        QTest::addColumn<AirConditionerRecord>("record");
        QTest::addColumn<QString>("text");
        const QString c = QStringLiteral("\u00B0C");
        const QString f = QStringLiteral("\u00B0F");
        // Each mode shows its own set temperature; off hides the mode.
        QTest::newRow("AC off in fan mode") << false << climate(0, 0, 2, 0) << "OFF";
        QTest::newRow("AC off in auto mode") << false << climate(0, 0, 3, 0) << "OFF";
        QTest::newRow("AC fan") << false << climate(0, 1, 2, 0) << "FAN";
        QTest::newRow("AC auto, Celsius") << false << climate(0, 1, 3, 0) << "24" + c;
        QTest::newRow("AC auto, Fahrenheit") << false << climate(0, 1, 3, 1) << "24" + f;
        QTest::newRow("AC heat") << false << climate(0, 1, 1, 0) << "22" + c;
        QTest::newRow("AC cool") << false << climate(0, 1, 0, 0) << "21" + c;
        QTest::newRow("AC dry shows the cool temperature") << false << climate(0, 1, 4, 0) << "21" + c;
        QTest::newRow("floor heating off") << true << climate(2, 0, 1, 0) << "OFF";
        QTest::newRow("floor heating on") << true << climate(2, 1, 1, 0) << "23" + c;
        QTest::newRow("floor heating on, Fahrenheit") << true << climate(2, 1, 3, 1) << "23" + f;
    }

    // The status line under a climate icon.
    void statusTexts()
    {
        QFETCH(bool, floorHeating);
        QFETCH(AirConditionerRecord, record);
        QFETCH(QString, text);
        QCOMPARE(floorHeating ? FloorHeat3DViewItem::statusText(record) : AC3DViewItem::statusText(record), text);
    }

    void lightOnTest_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<bool>("on");
        QTest::newRow("dimmer off") << 1 << QList<int>{0, 0, 0, 0} << false;
        QTest::newRow("dimmer at 1") << 1 << QList<int>{1, 0, 0, 0} << true;
        // Only a multi-channel light is on by a further channel.
        QTest::newRow("multi-channel, third channel at 40") << 2 << QList<int>{0, 0, 40, 0} << true;
        QTest::newRow("multi-channel, all off") << 2 << QList<int>{0, 0, 0, 0} << false;
        QTest::newRow("colour light, only hue set") << 6 << QList<int>{0, 120, 0, 0} << false;
    }

    // A light's icon: its on or off picture by its levels.
    void lightOnTest()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, levels);
        QFETCH(bool, on);
        LightRecord light;
        light.light_type = type;
        for (int slot = 0; slot < 4; ++slot)
            light.brightness[slot] = levels.at(slot);
        copyToField(light.icon_name_of_light_on, QStringLiteral("light_03_on"));
        copyToField(light.icon_name_of_light_off, QStringLiteral("light_03_off"));
        QCOMPARE(isLightOn(light), on);
        QCOMPARE(LightItem::iconPathOf(light),
                 on ? QStringLiteral(":/myImages/png/light/light_03_on.png")
                    : QStringLiteral(":/myImages/png/light/light_03_off.png"));
    }

    void positions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("devices");
        QTest::addColumn<QString>("rows");
        // Device 2 has no row: one at (0, 0) is made for it. Another room's row for the same device
        // does not count.
        QTest::newRow("lights") << "light" << "tbl_3d_view_light" << "light_id" << QList<int>{1, 2, 3}
                                << "1@300,200 r1 2@120,40 r2 3@10,20 r1 2@0,0 r1";
        QTest::newRow("air conditioners") << "AC" << "tbl_3d_air_conditioner" << "air_conditioner_no"
                                          << QList<int>{0, 1} << "0@300,200 r1 1@120,40 r2 1@0,0 r1";
        // Floor heatings share the air conditioners' table, keyed by their own numbers.
        QTest::newRow("floor heatings") << "FH" << "tbl_3d_air_conditioner" << "air_conditioner_no"
                                        << QList<int>{2, 3} << "2@300,200 r1 3@120,40 r2 3@0,0 r1";
    }

    // Each icon stands at its device's row; a device without one gets a row at (0, 0), once.
    void positions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QList<int>, devices);
        QFETCH(QString, rows);
        const QByteArray t = table.toLatin1();
        const QByteArray k = key.toLatin1();
        for (int i = 0; i < devices.size(); ++i) {
            const int id = devices.at(i);
            QVERIFY(kind == QLatin1String("light") ? addLight(id, 1, 20, i + 1) : addClimate(id, 30 + i));
        }
        QVERIFY(place(t, k, devices.at(0), 300, 200));
        QVERIFY(place(t, k, devices.at(1), 120, 40, 2));
        if (devices.size() > 2)
            QVERIFY(place(t, k, devices.at(2), 10, 20));
        // An air conditioner's overlay shows no floor heating, and the other way round.
        QVERIFY(kind == QLatin1String("light") || addClimate(kind == QLatin1String("AC") ? 2 : 0, 39));

        std::unique_ptr<View3DItem> overlay = makeOverlay(kind);
        overlay->loadRoomView(kRoom);
        overlay->loadRoomView(kRoom);
        QCOMPARE(overlay->entryCount(), devices.size());
        QCOMPARE(overlay->iconPosition(0), QPoint(300, 200));
        QCOMPARE(overlay->iconPosition(1), QPoint(0, 0));
        QCOMPARE(positionRows(t), rows);
        for (int i = 0; i < overlay->entryCount(); ++i) {
            QVERIFY(overlay->entryTile(i)->inOverlay());
            QVERIFY(overlay->entryTile(i)->isHidden());
        }
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("built-in") << "3d_view_01" << ":/myImages/png/3d_view/3d_view_01.png" << true;
        QTest::newRow("built-in with its extension") << "3d_view_02.png" << ":/myImages/png/3d_view/3d_view_02.png"
                                                     << true;
        QTest::newRow("built-in that does not exist") << "3d_view_99" << ":/myImages/png/3d_view/3d_view_99.png"
                                                      << false;
        QTest::newRow("imported") << "photo_3dView_5" << "<project>/photo_3dView_5.png" << true;
        QTest::newRow("imported, file missing") << "photo_3dView_6" << "" << false;
        // A row's name may not reach outside the picture folders.
        QTest::newRow("path out of the project") << "photo_../../photo_3dView_5" << "" << false;
        QTest::newRow("imported, by a path") << "photo_3dView_5/" << "" << false;
        QTest::newRow("path into other pictures") << "../jpg/room/room_1" << "" << false;
        QTest::newRow("no name") << "" << "" << false;
    }

    // The room's picture: looked up by its name, drawn stretched behind the icons.
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, drawn);
        const QString folder = projectFolderPath(currentProjectName());
        QVERIFY(!folder.isEmpty() && QDir().mkpath(folder));
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(folder + QStringLiteral("/photo_3dView_5.png")));
        QString expected = path;
        expected.replace(QStringLiteral("<project>"), folder);
        QCOMPARE(view3DPicturePath(name), expected);

        QVERIFY(run(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)"), {name, kRoom}));
        Light3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        QCOMPARE(overlay.pictureName(), name);
        showOverlay(overlay);
        const QImage shown = overlay.grab().toImage();
        // Inside the picture's rectangle, and the 10-pixel margin around it.
        QCOMPARE(shown.pixelColor(450, 300) != kBackground, drawn);
        QCOMPARE(shown.pixelColor(5, 5), kBackground);
    }

    // The picture of a room without a picture row is none, not the room shown before.
    void roomWithoutPicture()
    {
        QVERIFY(run(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_03',2)")));
        Light3DViewItem overlay;
        showOverlay(overlay);
        overlay.loadRoomView(2);
        QCOMPARE(overlay.pictureName(), QStringLiteral("3d_view_03"));
        QVERIFY(overlay.grab().toImage().pixelColor(450, 300) != kBackground);
        overlay.loadRoomView(kRoom);
        QCOMPARE(overlay.pictureName(), QString());
        QCOMPARE(overlay.grab().toImage().pixelColor(450, 300), kBackground);
        QVERIFY(!dbHasRows(QStringLiteral("select id from tbl_3d_view_manager where room_id = ?"), {kRoom}));
    }

    void presses_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QList<bool>>("shown");
        // Icons at (100, 50) and, overlapping it, (140, 90); the square's edges belong to it.
        QTest::newRow("first icon's top left") << QPoint(100, 50) << QList<bool>{true, false};
        QTest::newRow("first icon's last pixel") << QPoint(179, 129) << QList<bool>{true, true};
        QTest::newRow("left of the first icon") << QPoint(99, 60) << QList<bool>{false, false};
        QTest::newRow("just past the first icon") << QPoint(180, 60) << QList<bool>{false, false};
        QTest::newRow("where both overlap") << QPoint(150, 100) << QList<bool>{true, true};
        QTest::newRow("second icon only") << QPoint(219, 169) << QList<bool>{false, true};
        QTest::newRow("elsewhere") << QPoint(600, 500) << QList<bool>{false, false};
    }

    // A press shows the tile of every icon under it, centred, the later one on top, and hides the others.
    void presses()
    {
        QFETCH(QPoint, press);
        QFETCH(QList<bool>, shown);
        QVERIFY(addLight(1, 1, 20, 1));
        QVERIFY(addLight(2, 1, 20, 2));
        QVERIFY(place("tbl_3d_view_light", "light_id", 1, 100, 50));
        QVERIFY(place("tbl_3d_view_light", "light_id", 2, 140, 90));
        Light3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        showOverlay(overlay);
        // A tile already shown is hidden by a press outside its icon.
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(120, 60));
        QVERIFY(overlay.entryTile(0)->isVisible());

        QTest::mousePress(&overlay, Qt::LeftButton, {}, press);
        for (int i = 0; i < 2; ++i) {
            PollingTile *tile = overlay.entryTile(i);
            QCOMPARE(tile->isVisible(), shown.at(i));
            QCOMPARE(tile->geometry(), QRect((900 - 500) / 2, (600 - 320) / 2, 500, 320));
        }
        if (shown.at(0) && shown.at(1)) {
            QWidget *top = overlay.childAt(450, 300);
            QVERIFY(top == overlay.entryTile(1) || overlay.entryTile(1)->isAncestorOf(top));
        }
    }

    // Switching the light in its shown tile: the fake light goes on, the press also closes the
    // tile (it passes on to the overlay), and the icon is painted from the tile's new state.
    void switchInTheShownTile()
    {
        PollingTile::setTimerPeriod(1000);
        FakeLightDevice *device = m_bus->addDevice<FakeLightDevice>(1, 20);
        QVERIFY(addLight(1, 1, 20, 1));
        QVERIFY(place("tbl_3d_view_light", "light_id", 1, 100, 50));
        Light3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        showOverlay(overlay);
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(140, 90));
        auto *tile = static_cast<LightItem *>(overlay.entryTile(0));
        QVERIFY(tile->isVisible());
        const QImage offDisc = overlay.grab().toImage();

        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(250, 160));
        QVERIFY(!tile->isVisible());
        QCOMPARE(overlay.entry(0).record.brightness[0], 100);
        QTRY_COMPARE(device->level(1), 100);
        QTRY_COMPARE(dbValueInt(QStringLiteral("select brightness from tbl_light"), {}, QStringLiteral("brightness")),
                     100);
        QTRY_COMPARE(logRows(), QStringList{"0|light_Light 1|status is 100%"});
        // The disc under the icon turned from the "off" to the "on" colour.
        QCOMPARE(overlay.grab().toImage().pixelColor(105, 90), QColor(31, 41, 51));
        QCOMPARE(offDisc.pixelColor(105, 90), QColor(61, 83, 102));
    }

    // A refresh starts every hidden tile; they take their devices' replies while hidden, and the icons
    // show what they learned once all are done.
    void refreshBringsStatesToTheIcons()
    {
        m_bus->addDevice<FakeLightDevice>(1, 20)->setLevel(2, 60);
        FakeAirConditioner *unit = m_bus->addDevice<FakeAirConditioner>(1, 30);
        FakeAirConditioner::Unit state;
        state.status = 1;
        state.mode = 3;
        state.autoTemperature = 23;
        unit->setUnit(0, state);
        QVERIFY(addLight(1, 1, 20, 1));
        QVERIFY(addLight(2, 1, 20, 2));
        QVERIFY(addClimate(0, 30));

        Light3DViewItem lights;
        lights.loadRoomView(kRoom);
        showOverlay(lights);
        lights.refresh();
        QVERIFY(!lights.isRefreshFinished());
        QTRY_VERIFY(lights.isRefreshFinished());
        QVERIFY(!lights.isWatching());
        QCOMPARE(lights.entry(0).record.brightness[0], 0);
        QCOMPARE(lights.entry(1).record.brightness[0], 60);

        AC3DViewItem units;
        units.loadRoomView(kRoom);
        showOverlay(units);
        units.refresh();
        QTRY_VERIFY(units.isRefreshFinished());
        QCOMPARE(AC3DViewItem::statusText(units.entry(0).record), QStringLiteral("23\u00B0C"));
    }

    // No devices: finished at the first tick. A device that never answers: finished by its try limit.
    void refreshEnds()
    {
        FloorHeat3DViewItem empty;
        empty.loadRoomView(kRoom);
        showOverlay(empty);
        empty.refresh();
        QTRY_VERIFY(empty.isRefreshFinished());

        QVERIFY(addClimate(2, 41));
        FloorHeat3DViewItem silent;
        silent.loadRoomView(kRoom);
        showOverlay(silent);
        silent.refresh();
        QTRY_VERIFY(silent.isRefreshFinished());
        QVERIFY(silent.entryTile(0)->isConnectionLost());
    }

    // Hidden during a refresh: the watch stops at its next tick and the refresh never reports finished.
    void hiddenDuringRefresh()
    {
        m_bus->addDevice<FakeLightDevice>(1, 20);
        QVERIFY(addLight(1, 1, 20, 1));
        Light3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        showOverlay(overlay);
        overlay.refresh();
        overlay.hide();
        QTRY_VERIFY(!overlay.isWatching());
        QTRY_VERIFY(overlay.entryTile(0)->isRefreshFinished());
        QTest::qWait(3 * kPeriodMs);
        QVERIFY(!overlay.isRefreshFinished());
    }

    // A second room's load replaces the tiles: the old ones are gone once the event is done.
    void reloadReplacesTiles()
    {
        QVERIFY(addLight(1, 1, 20, 1));
        QVERIFY(addLight(2, 1, 20, 2));
        Light3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        QPointer<PollingTile> old = overlay.entryTile(0);
        QVERIFY(run(QStringLiteral("delete from tbl_light where light_id = 2")));
        overlay.loadRoomView(kRoom);
        QCOMPARE(overlay.entryCount(), 1);
        QVERIFY(overlay.entryTile(0) != old);
        QTRY_VERIFY(!old);
        QCOMPARE(overlay.findChildren<LightItem *>().size(), 1);
    }
};

QTEST_MAIN(TestView3DItems)
#include "tst_view3ditems.moc"
