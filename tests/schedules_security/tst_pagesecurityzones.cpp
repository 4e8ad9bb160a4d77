// The zones page: one sensor tile per sensor of the room by sensor_id, in rows of
// 192-pixel tiles counted from the page's width (one column at least, at any
// width), the stretch right of and below the tiles, and the refresh that starts the
// tiles 100 ms apart in their order.

#include "core/fixedtext.h"
#include "core/globals.h"
#include "frame/tilegridlayout.h"
#include "schedules_security/pagesecurityzones.h"
#include "tests/support/sendtimes.h"
#include "tests/support/tilegridcheck.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/metering_security/securitysensoritem.h"

#include <QGridLayout>
#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

constexpr int kSensorTileWidth = 192;

bool insertSensors(int count, int firstId = 1)
{
    // Inserted in reverse so that the order shown is the ids', not the rows'.
    for (int i = count - 1; i >= 0; --i) {
        const int id = firstId + i;
        if (!g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                               "device_id,channel,condition,room_id) values(?,1,?,'sensor_02',1,?,1,0,?)"),
                {id, QStringLiteral("Sensor %1").arg(id), 100 + id, kRoom}))
            return false;
    }
    return true;
}

} // namespace

class TestPageSecurityZones : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;
    std::unique_ptr<PageSecurityZones> m_page;
    int m_screenWidth = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        m_screenWidth = g_screenWidth;
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        QVERIFY(SecurityBench::emptySecurityTables());
    }

    void cleanup()
    {
        m_page.reset();
        m_bus.reset();
        g_screenWidth = m_screenWidth;
    }

    void grid_data()
    {
        QTest::addColumn<int>("width");  // the page's, as the window lays it out
        QTest::addColumn<int>("sensors");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("stretchedColumn");
        QTest::addColumn<int>("stretchedRow");
        QTest::newRow("1920, ten sensors") << 1920 << 10 << 9 << 9 << 2;
        // A full single row: the next free cell is (1, 0), so column 0 stretches.
        QTest::newRow("1920, one full row") << 1920 << 9 << 9 << 0 << 1;
        QTest::newRow("1920, three sensors") << 1920 << 3 << 9 << 3 << 1;
        // 1920 px at 100 dpi: nine columns spaced across the whole width ran the last tile past the page.
        QTest::newRow("1846, ten sensors") << 1846 << 10 << 9 << 9 << 2;
        // 1280 px at 100 dpi: the same with six columns.
        QTest::newRow("1229, ten sensors") << 1229 << 10 << 6 << 6 << 2;
        QTest::newRow("1600, ten sensors") << 1600 << 10 << 8 << 8 << 2;
        QTest::newRow("192: one column") << 192 << 3 << 1 << 1 << 3;
        QTest::newRow("100: one column") << 100 << 2 << 1 << 1 << 2;
        QTest::newRow("no sensors") << 1920 << 0 << 9 << 9 << 0;
    }

    // The tiles fill rows from column 0 in sensor_id order, as many to a row as the page's width
    // holds, each whole inside the page.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, sensors);
        QFETCH(int, columns);
        QFETCH(int, stretchedColumn);
        QFETCH(int, stretchedRow);
        // What the application takes from the screen.
        g_screenWidth = width;
        QVERIFY(insertSensors(sensors));
        m_page = std::make_unique<PageSecurityZones>(QStringLiteral("Security Zones"), QStringLiteral("Security Zones"));
        QVERIFY(TileGridCheck::showAt(m_page.get(), width));
        m_page->buildSensorItems(kRoom);
        TileGridCheck::settle();
        QGridLayout *grid = m_page->tileGrid();
        QCOMPARE(grid->verticalSpacing(), 20);
        QCOMPARE(grid->count(), sensors);
        // The grid holds them in sensor_id order, the order the refresh starts them in.
        const QList<SecuritySensorItem *> tiles = m_page->sensorItems();
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles.at(i)->record().sensor_id, i + 1);
            QCOMPARE(grid->itemAt(i)->widget(), tiles.at(i));
        }
        QCOMPARE(TileGridCheck::misplaced(grid, tiles, columns, stretchedRow, stretchedColumn), QString());
        // Nothing shows a tile as wide as the page whole.
        if (width > kSensorTileWidth)
            QCOMPARE(TileGridCheck::firstCut(tiles, m_page.get()), QString());
    }

    // Another entry builds the room's tiles anew, without the last ones or their stretch.
    void rebuild()
    {
        g_screenWidth = 1920;
        QVERIFY(insertSensors(10));
        m_page = std::make_unique<PageSecurityZones>(QStringLiteral("Security Zones"), QStringLiteral("Security Zones"));
        QVERIFY(TileGridCheck::showAt(m_page.get(), 1920));
        m_page->buildSensorItems(kRoom);
        TileGridCheck::settle();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_sensor where sensor_id > 2")));
        m_page->buildSensorItems(kRoom);
        QCOMPARE(m_page->sensorItems().size(), 2);
        QCOMPARE(m_page->tileGrid()->rowStretch(2), 0);
        QCOMPARE(m_page->tileGrid()->columnStretch(9), 0);
        QCOMPARE(m_page->tileGrid()->columnStretch(2), 1);
    }

    // A name longer than the record's field is cut at a whole character.
    void longNameCutWhole()
    {
        const QString name = QString(200, QChar(0x00E9));  // two bytes each in UTF-8
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,"
                           "channel,condition,room_id) values(1,1,?,'sensor_02',1,60,1,0,?)"),
            {name, kRoom}));
        m_page = std::make_unique<PageSecurityZones>(QStringLiteral("Security Zones"), QStringLiteral("Security Zones"));
        m_page->buildSensorItems(kRoom);
        QCOMPARE(m_page->sensorItems().size(), 1);
        QCOMPARE(fieldText(m_page->sensorItems().first()->record().sensor_remark), QString(63, QChar(0x00E9)));
    }

    // The n-th tile's first read goes out n x 100 ms after the first tile's, in grid order.
    void staggeredStart()
    {
        g_screenWidth = 1920;
        QVERIFY(insertSensors(3));
        m_page = std::make_unique<PageSecurityZones>(QStringLiteral("Security Zones"), QStringLiteral("Security Zones"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        SendTimes sends;
        emit g_broadcastSocket.signalsPageEnter(QString::number(kRoom), QStringLiteral("0"));
        // Unanswered, each tile resends on its own; only each device's first read counts here.
        QMap<int, qint64> firstRead;
        QList<int> order;
        QTRY_VERIFY([&] {
            for (int i = 0; i < sends.frames().size(); ++i) {
                const int device = quint8(sends.frames().at(i).at(24));
                if (!firstRead.contains(device)) {
                    firstRead.insert(device, sends.times().at(i));
                    order << device;
                }
            }
            return order.size() >= 3;
        }());
        QCOMPARE(order, QList<int>({101, 102, 103}));
        QVERIFY(firstRead.value(102) - firstRead.value(101) >= minimumPeriodNs(100));
        QVERIFY(firstRead.value(103) - firstRead.value(101) >= minimumPeriodNs(200));
    }
};

QTEST_MAIN(TestPageSecurityZones)
#include "tst_pagesecurityzones.moc"
