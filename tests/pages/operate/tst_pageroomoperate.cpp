// The room operation page: which tabs a room gets from its rows, in which
// order, and what entering, returning and changing tabs do to its sub-pages.

#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialtabs.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/roomsubpage.h"
#include "projectfixture.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"

#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// Joins the tab texts in bar order, so one string comparison checks names, count and order
// together. A bar without tabs gives an empty string, which is what rows expecting no tab compare
// with.
QString tabTexts(const QtMaterialTabs *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts.join(QLatin1Char(','));
}

// Goes through the categories in index order and skips those without a sub-page. If two sub-pages
// were visible at once, the result would hold a comma and fail a comparison with a single name.
// isVisible() is also false while the page itself is hidden.
QString visibleSubPages(const PageRoomOperate &page)
{
    QStringList shown;
    for (int category = 0; category < kDeviceCategoryCount; ++category) {
        if (page.subPage(category) && page.subPage(category)->isVisible())
            shown << deviceCategoryName(category);
    }
    return shown.join(QLatin1Char(','));
}

// Gives the first visible sub-page in category order, or nullptr when there is none, so a caller
// must know that one is shown before using the result.
const RoomSubPage *shownSubPage(const PageRoomOperate &page)
{
    for (int category = 0; category < kDeviceCategoryCount; ++category) {
        if (page.subPage(category) && page.subPage(category)->isVisible())
            return page.subPage(category);
    }
    return nullptr;
}

// An empty tile list gives false: a true result also proves that the sub-page has a tile, while a
// false one does not.
bool anyPolling(const RoomSubPage *subPage)
{
    const QList<PollingTile *> tiles = subPage->tiles();
    return std::any_of(tiles.begin(), tiles.end(), [](const PollingTile *tile) { return tile->isPolling(); });
}

} // namespace

// Each test gets its own bus, project and page. The page is built before the test adds its
// devices, so what it shows must come from the rows as they are on entry.
class TestPageRoomOperate : public QObject
{
    Q_OBJECT

private:
    // Declared before the page, so that even without cleanup() the page would be destroyed first
    // and the bus would outlive it.
    std::unique_ptr<FakeInstallation> m_bus;
    std::unique_ptr<PageRoomOperate> m_page;

    void enter(int roomId, const QString &resetTabs)
    {
        // The stop has to come before the entry: sent afterwards, it would end the refresh that
        // the entry has just started. It also ends the polling of an earlier entry, so tiles that
        // poll after this call were started by this one.
        emit g_broadcastSocket.signalsStopRefresh(false);
        emit g_broadcastSocket.signalsPageEnter(QString::number(roomId), resetTabs);
    }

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
        QVERIFY(ProjectFixture::addRoom(1, QStringLiteral("Hall")));
        QVERIFY(ProjectFixture::addRoom(2, QStringLiteral("Kitchen")));
        m_page = std::make_unique<PageRoomOperate>(QStringLiteral("Operate Room"), QStringLiteral("Villa-Ground-Hall"));
        m_page->resize(1200, 800);
        // Entries only count on a shown page, and no sub-page is visible unless its window is, so
        // the tests rely on this call.
        m_page->show();
    }

    void cleanup()
    {
        // The page goes while the bus still exists, in the reverse of the order in init().
        m_page.reset();
        m_bus.reset();
    }

    void tabsFromRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabs");
        // The placeholder is the rgb column. Rows with 0 or 1 give the room a Lighting tab, a lone
        // row with 2 does not.
        const QString light = QStringLiteral("insert into tbl_light(light_id,light_type,subnet_id,device_id,channel,"
                                             "rgb,room_id) values(1,1,1,20,1,%1,1);");
        // The placeholder is the climate number: 0 and 1 belong to AC, 2 and 3 to Floor Heat.
        const QString climate = QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,subnet_id,"
                                               "device_id,channel,room_id) values(%1,1,30,1,1);");
        QTest::newRow("lights only") << light.arg(0) << "Lighting";
        QTest::newRow("floor heating 3 only: no AC") << climate.arg(3) << "Floor Heat";
        QTest::newRow("air conditioner 1 only") << climate.arg(1) << "AC";
        // The + binds tighter than <<, so the three statements form one sql value. They are stored
        // as floor heating, air conditioner, light, the reverse of the expected tabs.
        QTest::newRow("rows stored against category order")
            << climate.arg(2) + climate.arg(0) + light.arg(1) << "Lighting,AC,Floor Heat";
        QTest::newRow("a channel row without its light") << light.arg(2) << "";
        // The closing bracket is part of the pattern, so only the last value, room_id, changes
        // from 1 to 2.
        QTest::newRow("another room's devices") << light.arg(0).replace(QLatin1String(",1);"), QLatin1String(",2);"))
                                                << "";
        // Sensors without a security module still give the Security tab.
        QTest::newRow("sensors only") << QStringLiteral("insert into tbl_sensor(sensor_id,room_id) values(1,1);")
                                      << "Security";
    }

    // A tab for each category the room has, in category order, the first shown and refreshing;
    // without any, no tab bar and no sub-page.
    void tabsFromRows()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabs);
        // Statements are run one by one, and the empty part after the last semicolon is skipped.
        // The split knows nothing of SQL quoting, so a text value in a data row must not contain a
        // semicolon.
        for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(ProjectFixture::run(statement));
        enter(1, QStringLiteral("1"));
        QCOMPARE(m_page->roomId(), 1);
        QCOMPARE(tabTexts(m_page->tabs()), tabs);
        QCOMPARE(m_page->tabs()->isVisible(), !tabs.isEmpty());
        // Only the first tab's sub-page may be visible: "Lighting,AC,Floor Heat" gives "Lighting",
        // and an empty list gives an empty string, meaning none.
        QCOMPARE(visibleSubPages(*m_page), tabs.section(QLatin1Char(','), 0, 0));
        if (!tabs.isEmpty()) {
            QCOMPARE(m_page->tabs()->currentIndex(), 0);
            // Not null here, as the comparison above has already found a visible sub-page.
            const RoomSubPage *shown = shownSubPage(*m_page);
            QVERIFY(shown->watcher()->isWatching());
            QVERIFY(anyPolling(shown));
        }
    }

    void strayClimateNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("tabs");
        QTest::newRow("4") << 4 << "Floor Heat";
        QTest::newRow("-1") << -1 << "AC";
    }

    // The AC and Floor Heat tabs split the climate numbers at 1, so a number outside 0..3 still
    // gives its side a tab (whose sub-page lists numbers 0..3 only).
    void strayClimateNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, tabs);
        QVERIFY(ProjectFixture::run(QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,subnet_id,"
                                                   "device_id,channel,room_id) values(%1,1,30,1,1)")
                                        .arg(number)));
        // Only the tabs are compared, not polling, because the sub-page has no tile for such a
        // number.
        enter(1, QStringLiteral("1"));
        QCOMPARE(tabTexts(m_page->tabs()), tabs);
    }

    // Room B after room A: B's tabs from the first; a sub-page of A's that B lacks is hidden.
    void anotherRoomRebuilds()
    {
        QVERIFY(ProjectFixture::addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        QVERIFY(ProjectFixture::addClimate(1, 0, QStringLiteral("Hall AC"), 30));
        QVERIFY(ProjectFixture::addClimate(2, 2, QStringLiteral("Kitchen floor"), 31));
        enter(1, QStringLiteral("1"));
        // Leaving room 1 on its second tab makes the next entry change both the index, from 1 to
        // 0, and the visible sub-page.
        m_page->tabs()->setCurrentTab(1);
        QCOMPARE(visibleSubPages(*m_page), QStringLiteral("AC"));

        enter(2, QStringLiteral("1"));
        QCOMPARE(tabTexts(m_page->tabs()), QStringLiteral("Floor Heat"));
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
        QCOMPARE(visibleSubPages(*m_page), QStringLiteral("Floor Heat"));
        QCOMPARE(m_page->subPage(DeviceCategoryFloorHeat)->roomId(), 2);
        QVERIFY(anyPolling(m_page->subPage(DeviceCategoryFloorHeat)));
    }

    void keepsWhatItShows_data()
    {
        QTest::addColumn<QString>("resetTabs");
        QTest::newRow("Back") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("not a number") << "yes";
    }

    // Entered without a positive second parameter the page keeps tabs, tab and tiles, and nothing polls.
    void keepsWhatItShows()
    {
        QFETCH(QString, resetTabs);
        QVERIFY(ProjectFixture::addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        QVERIFY(ProjectFixture::addClimate(1, 0, QStringLiteral("Hall AC"), 30));
        enter(1, QStringLiteral("1"));
        m_page->tabs()->setCurrentTab(1);
        // The list holds pointers, so the later comparison fails if tiles are rebuilt, even for
        // the same devices. The second air conditioner added next would show up as an extra tile
        // if the rows were read again.
        const QList<PollingTile *> tiles = m_page->subPage(DeviceCategoryAC)->tiles();
        QVERIFY(ProjectFixture::addClimate(1, 1, QStringLiteral("Second AC"), 30));

        enter(1, resetTabs);
        QCOMPARE(tabTexts(m_page->tabs()), QStringLiteral("Lighting,AC"));
        QCOMPARE(m_page->tabs()->currentIndex(), 1);
        QCOMPARE(visibleSubPages(*m_page), QStringLiteral("AC"));
        QCOMPARE(m_page->subPage(DeviceCategoryAC)->tiles(), tiles);
        QVERIFY(!anyPolling(m_page->subPage(DeviceCategoryAC)));
        QVERIFY(!m_page->subPage(DeviceCategoryAC)->watcher()->isWatching());
    }

    void scrollOnEntry_data()
    {
        QTest::addColumn<int>("leftOnTab");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("resetTabs");
        QTest::addColumn<bool>("atTop");
        QTest::newRow("another room") << 0 << 2 << "1" << true;
        QTest::newRow("another room, left on another tab") << 1 << 2 << "1" << true;
        QTest::newRow("the same room opened again, left on another tab") << 1 << 1 << "1" << true;
        QTest::newRow("Back") << 0 << 1 << "0" << false;
    }

    // A room opened after the Lighting tab of another one was scrolled starts at the top, its first
    // row in view; Back keeps the page as it was left.
    void scrollOnEntry()
    {
        QFETCH(int, leftOnTab);
        QFETCH(int, room);
        QFETCH(QString, resetTabs);
        QFETCH(bool, atTop);
        // Both rooms get the same number of lights. With only a few in the Kitchen its scroll
        // range could shrink to nothing and force the bar to 0, and the test would pass without
        // any reset.
        for (int i = 1; i <= 7; ++i) {
            QVERIFY(ProjectFixture::addLight(1, i, 1, QStringLiteral("Hall %1").arg(i), 20, i));
            QVERIFY(ProjectFixture::addLight(2, i, 1, QStringLiteral("Kitchen %1").arg(i), 21, i));
        }
        // The air conditioners give both rooms a second tab, which leftOnTab 1 selects.
        QVERIFY(ProjectFixture::addClimate(1, 0, QStringLiteral("Hall AC"), 30));
        QVERIFY(ProjectFixture::addClimate(2, 0, QStringLiteral("Kitchen AC"), 31));
        enter(1, QStringLiteral("1"));
        // This pointer, the canvas and the bar are used again after the second entry, so the test
        // needs the page to keep its sub-page objects when the room changes.
        RoomSubPage *lighting = m_page->subPage(DeviceCategoryLighting);
        auto *canvas = lighting->findChild<QtMaterialCanvas *>();
        QVERIFY(canvas);
        QScrollBar *bar = canvas->verticalScrollBar();
        // The range is known only once the layout has run, hence the wait; setting the value
        // earlier would leave it at 0.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        m_page->tabs()->setCurrentTab(leftOnTab);
        // The status line has come and gone: the view keeps its height from here on.
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCoreApplication::processEvents();
        // Read only after the view has its final height, because a change of height can change the
        // maximum and clamp the value. A position of 0 would make the check for the top
        // meaningless.
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);

        enter(room, resetTabs);
        m_page->tabs()->setCurrentTab(0);
        // The same stop and event run as before the first reading, so both positions are taken at
        // the same view height.
        emit g_broadcastSocket.signalsStopRefresh(false);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), atTop ? 0 : scrolled);
        if (atTop) {
            // In viewport coordinates a negative y means that the tile starts above the visible
            // area: -40 would hide its top 40 pixels.
            const QPoint first = lighting->tiles().first()->mapTo(canvas->viewport(), QPoint(0, 0));
            QVERIFY2(first.y() >= 0, qPrintable(QString::number(first.y())));
        }
    }

    // A hidden page ignores page entries, even the room id.
    void hiddenPageIgnoresEntry()
    {
        // Room 2 has a light, so an entry taken by mistake would show as a tab and a tile. The
        // room id of 0 below is that of a page not yet entered.
        QVERIFY(ProjectFixture::addLight(2, 1, 1, QStringLiteral("Spots"), 20, 1));
        m_page->hide();
        enter(2, QStringLiteral("1"));
        QCOMPARE(m_page->roomId(), 0);
        QCOMPARE(m_page->tabs()->count(), 0);
        QVERIFY(m_page->subPage(DeviceCategoryLighting)->tiles().isEmpty());
    }

    // Pressing the shown tab again stops every refresh and starts its own anew.
    void sameTabAgainRefreshes()
    {
        QVERIFY(ProjectFixture::addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        enter(1, QStringLiteral("1"));
        QSignalSpy stops(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh);
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(!anyPolling(m_page->subPage(DeviceCategoryLighting)));
        m_page->tabs()->setCurrentTab(0);
        // One stop is the test's own, the other comes from pressing the tab. The spy is created
        // after enter(), so the stop sent there is not counted.
        QCOMPARE(stops.count(), 2);
        QVERIFY(anyPolling(m_page->subPage(DeviceCategoryLighting)));
        QVERIFY(m_page->subPage(DeviceCategoryLighting)->watcher()->isWatching());
    }

    // A tab index without a tab hides every sub-page.
    void tabWithoutTextHidesAll()
    {
        QVERIFY(ProjectFixture::addLight(1, 1, 1, QStringLiteral("Desk"), 20, 1));
        enter(1, QStringLiteral("1"));
        // The slot is called directly, since the bar has a single tab, index 0, whose sub-page is
        // visible until now.
        m_page->currentChanged(5);
        QCOMPARE(visibleSubPages(*m_page), QString());
    }
};

// The tests show widgets, so they need the full application object that this macro creates.
QTEST_MAIN(TestPageRoomOperate)
#include "tst_pageroomoperate.moc"
