// A light's card on the Lighting page of the real application, on an X screen,
// scrolled so that the page's view cuts the tile of the last room at its bottom:
// the light on the LAN reports levels, and after each the card's colour, read
// from a grab of the screen, tells the light's on or off. The card stayed in
// the on colour for every report (0, 30, 0, 55, 0) while icon and slider said off.

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"

#include <QImage>
#include <QRect>
#include <QtTest>

namespace {

const QColor kCardOff(0x3D, 0x53, 0x66);
const QColor kCardOn(0x1F, 0x29, 0x33);

QString cardName(const QColor &color)
{
    return color == kCardOn ? QStringLiteral("on") : color == kCardOff ? QStringLiteral("off") : color.name();
}

} // namespace

class TestLightCardLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase() { VOQ_START_LAN_RUN(m_run); }

    void cleanupTestCase() { m_run.tearDown(); }

    // The bottom row of the Lighting page, cut by its scrolled view: its card follows every report.
    void cutCardFollowsEveryReport()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1'),"
            "(2,1,1,'Kitchen','room_2'),(3,1,1,'Bedroom','room_4');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off'),"
            "(1,1,'Spots',1,21,1,0,0,2,'light_05_on','light_05_off'),"
            "(1,1,'Bedside',1,22,1,100,0,3,'light_07_on','light_07_off');")));

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);
        devices.addDevice<FakeLightDevice>(1, 20);
        devices.addDevice<FakeLightDevice>(1, 21);
        FakeLightDevice *bedside = devices.addDevice<FakeLightDevice>(1, 22);
        bedside->setLevel(1, 100);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        QCOMPARE(m_run.shown("PageHome"), QByteArray("ok"));
        QCOMPARE(m_run.step("go Lighting|Lighting||"), QByteArray("ok"));
        const QByteArray tilePath("PageDeviceOperateLighting/RoomItem:2/LightItem");
        QCOMPARE(m_run.shown(tilePath), QByteArray("ok"));

        // The page's refresh has read the light: on at 100.
        const QString newestSql = QStringLiteral(
            "select log_event from tbl_log where log_device='light_Bedside' order by id desc limit 1");
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(database, newestSql), QStringLiteral("status is 100%"), 30000);

        // The user turns the wheel over the page until the last row shows its top but not its
        // bottom: the tile then stands cut by the page's scrolled view, its card's left edge in view.
        const QByteArray viewPath("PageDeviceOperateLighting/QtMaterialCanvas");
        // The middle room's title: in the page's view, outside any room's sideways one.
        const QByteArray wheelOver("PageDeviceOperateLighting/RoomItem:1/QtMaterialLabel");
        QRect tile;
        QRect view;
        for (int notches = 0; notches <= 10; ++notches) {
            if (notches > 0)
                QVERIFY(m_run.app.command("wheel " + wheelOver + " 1").startsWith("ok"));
            m_run.app.waitFor("drawn");
            tile = m_run.rectOf(tilePath);
            view = m_run.rectOf(viewPath);
            QVERIFY2(!tile.isEmpty() && !view.isEmpty(), "the tile or the page's view is not found");
            if (tile.top() + 120 < view.bottom())
                break;
        }
        QVERIFY2(tile.top() + 120 < view.bottom() && view.bottom() < tile.bottom(),
                 qPrintable(QStringLiteral("tile %1,%2 %3x%4 in a view ending at %5")
                                .arg(tile.x()).arg(tile.y()).arg(tile.width()).arg(tile.height())
                                .arg(view.bottom())));
        // At the card's left edge, clear of its name and picture.
        const QPoint cardPoint = tile.topLeft() + QPoint(3, 100);

        const auto shownCard = [this, cardPoint](const QString &name) {
            const QByteArray path = m_run.app.screenshotPath(name);
            m_run.app.waitFor("drawn");
            if (m_run.app.command("grab " + path) != "ok")
                return QStringLiteral("no grab");
            return cardName(QImage(QString::fromLocal8Bit(path)).pixelColor(cardPoint));
        };
        QCOMPARE(shownCard(QStringLiteral("light_card_cut_on")), QStringLiteral("on"));

        QStringList cards;
        int step = 0;
        for (int level : {0, 30, 0, 55, 0}) {
            bedside->setLevel(1, level);
            devices.broadcast(devices.packetFrom(*bedside, 0x0032, 255, 255,
                                                 QByteArray::fromHex("01F8") + QByteArray(1, char(level))));
            // Stored, so the tile has taken it; the screen is read once the window is at rest.
            QTRY_COMPARE_WITH_TIMEOUT(
                sqliteRead(database, QStringLiteral("select brightness from tbl_light where room_id=3")),
                QString::number(level), 30000);
            cards << shownCard(QStringLiteral("light_card_cut_%1_%2").arg(++step).arg(level));
        }
        QCOMPARE(cards, (QStringList{"off", "on", "off", "on", "off"}));
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestLightCardLan)
#include "tst_lightcard_lan.moc"
