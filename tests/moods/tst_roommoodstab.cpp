// The Moods tab of the room operation page: one tile per mood of the room in
// mood id order, replaced when another room is entered; being shown sends
// nothing and shows no refresh line.

#include "core/fixedtext.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialtabs.h"
#include "moods/mooditem.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pageroomoperatemoods.h"
#include "tests/moods/moodbench.h"
#include "tests/support/sendtimes.h"

#include <QtTest>

using namespace MoodBench;
using namespace TileBench;

namespace {

// Gives one "id:name" string per tile in the order tiles() returns them, so a single list
// comparison checks number, order and text together.
QStringList tileNames(const PageRoomOperateMoods *tab)
{
    QStringList names;
    for (const MoodItem *tile : tab->tiles())
        names << QStringLiteral("%1:%2").arg(tile->record().mood_id).arg(fieldText(tile->record().mood_name));
    return names;
}

} // namespace

class TestRoomMoodsTab : public QObject
{
    Q_OBJECT

private slots:
    // Adds room 2 on the same floor, so that the test has a second room to enter. The database
    // must be set up before the mood tables can be emptied.
    void initTestCase()
    {
        QVERIFY(setUp());
        QVERIFY(freshDatabase());
        QVERIFY(emptyMoodTables());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Kitchen','room_2',2,1,1)")));
    }

    void tilesByMoodId()
    {
        // Mood 4 goes in before mood 2, so tiles in order of insertion would read 4, 2 and fail
        // the comparison below.
        MoodRecord m = mood(4, {1});
        copyToField(m.mood_name, QStringLiteral("Late"));
        QVERIFY(insertMood(m));
        m = mood(2, {1});
        copyToField(m.mood_name, QStringLiteral("Early"));
        QVERIFY(insertMood(m));
        // This mood belongs to room 2 and keeps the helper's default name, so it must be absent
        // from the first list and alone in the second.
        QVERIFY(insertMood(mood(3, {1}, 2)));
        QVERIFY(insertMoodLights({"1,0,1,20,1,100,0,0"}, 2));

        PageRoomOperate page(QStringLiteral("Operate Room"), QStringLiteral("Villa-Ground-Hall"));
        page.resize(1920, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *tab = qobject_cast<PageRoomOperateMoods *>(page.tab(DeviceCategoryMoods));
        QVERIFY(tab);
        QVERIFY(!page.subPage(DeviceCategoryMoods));

        // Created before the room is entered, so that frames sent on entry would be caught as
        // well.
        SendTimes sends;
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(page.tabs()->count(), 1);
        QCOMPARE(page.tabs()->tabText(0), QStringLiteral("Moods"));
        QVERIFY(tab->isVisible());
        QCOMPARE(tileNames(tab), (QStringList{"2:Early", "4:Late"}));
        // Pressing the tab again still sends nothing and starts no status line.
        page.tabs()->setCurrentTab(0);
        // Keeps the event loop running, so that a send or a status line started by a timer has
        // time to appear before the checks.
        QTest::qWait(300);
        QVERIFY(sends.frames().isEmpty());
        for (const RefreshingCtrl *line : page.findChildren<RefreshingCtrl *>())
            QVERIFY(!line->isVisible());

        // The same page object is reused: tiles 2 and 4 must be gone, not merely joined by tile 3.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("2"), QStringLiteral("1"));
        QCOMPARE(tileNames(tab), QStringList{"3:Evening"});
        QCOMPARE(tab->roomId(), 2);
    }
};

QTEST_MAIN(TestRoomMoodsTab)
#include "tst_roommoodstab.moc"
