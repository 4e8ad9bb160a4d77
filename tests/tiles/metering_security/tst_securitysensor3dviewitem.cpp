// The security sensors on a room's 3D view against a fake sensor module: the
// discs at their rows (one made for a sensor without), the state each disc
// paints from its hidden tile, and the press that opens a sensor's square
// tile in the middle.

#include "tests/support/fakesecuritysensormodule.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/metering_security/securitysensor3dviewitem.h"

#include <QImage>
#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

bool addSensor(int sensorId, int channel, int type = 1)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,"
                       "channel,condition,room_id) values(?,?,?,'sensor_02',1,60,?,0,?)"),
        {sensorId, type, QStringLiteral("Sensor %1").arg(sensorId), channel, kRoom});
}

bool place(int sensorId, int x, int y)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_3d_view_sensor(sensor_id,xp1,yp1,room_id) values(?,?,?,?)"),
        {sensorId, x, y, kRoom});
}

// Whether the state line of the disc at (x, y) holds text of about that colour.
bool lineHasColor(const QImage &image, const QPoint &disc, const QColor &color)
{
    for (int y = disc.y() + 29; y < disc.y() + 49; ++y) {
        for (int x = disc.x(); x < disc.x() + 80; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) + qAbs(c.green() - color.green()) + qAbs(c.blue() - color.blue()) < 30)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSecuritySensor3DViewItem : public QObject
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
        QVERIFY(SecurityBench::emptySecurityTables());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_3d_view_sensor")));
    }

    void cleanup()
    {
        m_bus.reset();
    }

    // Three sensors, the second without a row: one row at (0, 0) is made for it, and only once; each disc
    // then paints its tile's state: secure, not secure, and unknown for a type no reply form answers.
    void discsShowTheirSensors()
    {
        auto *module = m_bus->addDevice<FakeSecuritySensorModule>(1, 60, FakeSecuritySensorModule::Status, 4);
        module->setChannel(2, 1);
        QVERIFY(addSensor(1, 1));
        QVERIFY(addSensor(2, 2));
        QVERIFY(addSensor(3, 3, 9));
        QVERIFY(place(1, 300, 100));
        QVERIFY(place(3, 500, 100));

        SecuritySensor3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        overlay.loadRoomView(kRoom);
        QCOMPARE(overlay.entryCount(), 3);
        QCOMPARE(overlay.iconPosition(1), QPoint(0, 0));
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_3d_view_sensor where sensor_id = 2 and "
                                           "xp1 = 0 and yp1 = 0 and room_id = ?"),
                            {kRoom}, QStringLiteral("n")),
                 1);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_3d_view_sensor"), {}, QStringLiteral("n")),
                 3);

        overlay.resize(900, 600);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        overlay.refresh();
        QTRY_VERIFY(overlay.isRefreshFinished());
        const QImage shown = overlay.grab().toImage();
        const QColor green(171, 210, 101);
        const QColor red(227, 81, 81);
        QVERIFY(lineHasColor(shown, {300, 100}, green));
        QVERIFY(!lineHasColor(shown, {300, 100}, red));
        QVERIFY(lineHasColor(shown, {0, 0}, red));
        QVERIFY(!lineHasColor(shown, {0, 0}, green));
        QVERIFY(lineHasColor(shown, {500, 100}, Qt::white));
        QVERIFY(!lineHasColor(shown, {500, 100}, green) && !lineHasColor(shown, {500, 100}, red));
    }

    // The square tile opens centred on a press inside the disc's square and closes on one outside it.
    void pressOpensTheTile()
    {
        QVERIFY(addSensor(1, 1));
        QVERIFY(place(1, 100, 50));
        SecuritySensor3DViewItem overlay;
        overlay.loadRoomView(kRoom);
        overlay.resize(900, 600);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        PollingTile *tile = overlay.entryTile(0);
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(150, 100));
        QVERIFY(tile->isVisible());
        QCOMPARE(tile->geometry(), QRect((900 - 192) / 2, (600 - 192) / 2, 192, 192));
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(181, 130));
        QVERIFY(!tile->isVisible());
    }
};

QTEST_MAIN(TestSecuritySensor3DViewItem)
#include "tst_securitysensor3dviewitem.moc"
