// The light schedule page: which lights get a tile (the "All" tile first),
// and the schedule selector, which tells the tiles the number to show only
// when the user chooses it.

#include "material/qtmaterialcombobox.h"
#include "schedules_security/pageschedulelight.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/schedulelightitem.h"

#include <QtTest>

using namespace TileBench;

namespace {

bool addLight(int id, int type, int rgb, int channel, int originalType, const char *version)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                       "brightness,rgb,room_id,original_type,version) values(?,?,?,1,?,?,0,?,1,?,?)"),
        {id, type, QStringLiteral("Light %1").arg(id), 20 + id, channel, rgb, originalType,
         QString::fromLatin1(version)});
}

} // namespace

class TestPageScheduleLight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    void tilesAndSelector()
    {
        auto bus = beginTest();
        QVERIFY(bus);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_schedule_version(schedule_type,type,model,version) values(0,119,'A','1.00'),"
            "(0,600,'B','2.10'),(1,700,'C','1.00')")));
        QVERIFY(addLight(1, 1, 0, 1, 119, "V1.00"));
        // A scene light never, whatever its device.
        QVERIFY(addLight(2, 7, 0, 1, 119, "V1.00"));
        // Red, green and blue pass; no white row.
        QVERIFY(addLight(3, 2, 1, 1, 119, "V1.00") && addLight(3, 2, 2, 2, 119, "V1.00")
                && addLight(3, 2, 3, 3, 119, "V1.00"));
        // Its white row's device is below its threshold.
        QVERIFY(addLight(4, 2, 1, 1, 119, "V1.00") && addLight(4, 2, 2, 2, 119, "V1.00")
                && addLight(4, 2, 3, 3, 119, "V1.00") && addLight(4, 2, 4, 4, 600, "V2.00"));
        // No green row: that channel is gated as type 0.
        QVERIFY(addLight(5, 2, 1, 1, 119, "V1.00") && addLight(5, 2, 3, 3, 119, "V1.00"));
        // A light schedule row is needed, not one of another kind.
        QVERIFY(addLight(6, 0, 0, 1, 700, "V9.00"));
        QVERIFY(addLight(7, 0, 0, 1, 600, "V2.10"));

        PageScheduleLight page(QStringLiteral("Light Schedule"), QStringLiteral("Light Schedule"));
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy changed(&g_broadcastSocket, &BroadcastSocket::signalsScheduleChanged);
        const auto ids = [&page] {
            QList<int> list;
            for (ScheduleLightItem *tile : page.tiles())
                list << (tile->isAll() ? 0 : tile->light().light_id);
            return list;
        };

        page.slotsPageEnter(QStringLiteral("1"));
        QCOMPARE(ids(), (QList<int>{0, 1, 3, 7}));
        // Hidden tiles ignore the number; the new ones show after the event loop.
        QTRY_VERIFY(page.tiles().value(1)->isVisible());
        page.scheduleSelector()->setCurrentIndex(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(page.tiles().value(1)->scheduleNo(), 2);

        // A new entry builds fresh tiles at "Schedule 1" and tells no tile.
        page.slotsPageEnter(QStringLiteral("1"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.scheduleSelector()->currentIndex(), 0);
        QCOMPARE(ids(), (QList<int>{0, 1, 3, 7}));
        QCOMPARE(page.tiles().value(1)->scheduleNo(), 0);
    }
};

QTEST_MAIN(TestPageScheduleLight)
#include "tst_pageschedulelight.moc"
