// The tile grids of the operating pages: columns and spacing counted from the
// width each grid is laid out in, where each tile lands and which row and
// column take the stretch; and, on the screens the application meets at the
// scale factors it meets, that every tile can be scrolled wholly into view.

#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/settingitem.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/homemanageritem.h"
#include "pages/operate/page3dview.h"
#include "pages/operate/pagedeviceoperatelighting.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pagerooms.h"
#include "pages/operate/roomitem.h"
#include "pages/operate/roomsubpage.h"
#include "pages/operate/roomtilegrid.h"
#include "projectfixture.h"
#include "tests/support/tilegridcheck.h"
#include "tiles/common/pollingtile.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using TileGridCheck::cutBy;
using TileGridCheck::settle;

namespace {

// A page shown on its own, as the window shows it, with one of its grids.
struct Shown
{
    std::unique_ptr<QWidget> page;
    QWidget *box = nullptr;
    QList<QWidget *> tiles;

    TileGridLayout *grid() const { return dynamic_cast<TileGridLayout *>(box->layout()); }
};

template <class Tile>
QList<QWidget *> tilesBelow(QWidget *container)
{
    const QList<Tile *> found = container->findChildren<Tile *>();
    return QList<QWidget *>(found.begin(), found.end());
}

// The page of a kind of grid, entered as the window enters it, at that size.
Shown show(const QString &kind, const QSize &size)
{
    Shown shown;
    QWidget *page = nullptr;
    if (kind == QLatin1String("category group")) {
        auto *lighting = new PageDeviceOperateLighting(QStringLiteral("Lighting"), QStringLiteral("Lighting"));
        page = lighting;
        page->resize(size);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        shown.box = lighting->roomItems().first()->tileBox();
        shown.tiles = tilesBelow<PollingTile>(shown.box);
    } else if (kind == QLatin1String("room page")) {
        auto *room = new PageRoomOperate(QStringLiteral("Operate Room"), QStringLiteral("Villa-Ground-Hall"));
        page = room;
        page->resize(size);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1"));
        shown.box = room->subPage(0)->groupBoxItems();
        shown.tiles = tilesBelow<PollingTile>(shown.box);
    } else if (kind == QLatin1String("3d view page")) {
        auto *view = new Page3DView(QStringLiteral("3D View"), QStringLiteral("3D View"));
        page = view;
        page->resize(size);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        shown.box = view->groupBoxItems();
        shown.tiles = tilesBelow<ManagerItem>(shown.box);
    } else if (kind == QLatin1String("rooms page")) {
        auto *rooms = new PageRooms(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        page = rooms;
        page->resize(size);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        shown.box = rooms->groupBoxItems();
        shown.tiles = tilesBelow<ManagerItem>(shown.box);
    } else {
        auto *home = new PageHome(QStringLiteral("Home"), QStringLiteral("Home"));
        page = home;
        page->resize(size);
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        if (kind == QLatin1String("home strip")) {
            shown.box = home->roomStrip()->roomGrid();
            shown.tiles = tilesBelow<ManagerItem>(shown.box);
        } else {
            shown.box = home->categoryBox();
            shown.tiles = tilesBelow<SettingItem>(shown.box);
        }
    }
    // Only the layout is under test: nothing polls.
    emit g_broadcastSocket.signalsStopRefresh(false);
    shown.page.reset(page);
    return shown;
}

} // namespace

class TestPageGrids : public QObject
{
    Q_OBJECT

private:
    // Rooms 1..rooms, and lights 1..lights in room 1.
    static void makeProject(int rooms, int lights)
    {
        QVERIFY(ProjectFixture::empty());
        for (int i = 1; i <= rooms; ++i)
            QVERIFY(ProjectFixture::addRoom(i, QStringLiteral("Room %1").arg(i)));
        for (int i = 1; i <= lights; ++i)
            QVERIFY(ProjectFixture::addLight(1, i, 1, QStringLiteral("Light %1").arg(i), 20, i));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void grids_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<bool>("oneRow");
        const QList<std::tuple<const char *, bool, QList<std::array<int, 3>>>> table = {
            // 500-pixel device tiles in rows
            {"room page", false,
             {{1920, 3, 105}, {1600, 3, 25}, {1366, 2, 122}, {1280, 2, 93}, {1500, 2, 166}, {400, 1, 0}}},
            // 500-pixel device tiles in one row that scrolls sideways
            {"category group", true, {{1920, 3, 105}, {1366, 2, 122}, {1500, 2, 166}, {400, 1, 0}}},
            // 300-pixel room tiles in rows
            {"rooms page", false,
             {{1920, 6, 17}, {1600, 5, 16}, {1366, 4, 33}, {1280, 4, 16}, {1500, 4, 60}, {400, 1, 50}}},
            // the same on the 3D View page; a width that divides exactly keeps a gap at both ends
            {"3d view page", false, {{1920, 6, 17}, {1800, 5, 50}, {1366, 4, 33}, {300, 1, 0}}},
            // 300-pixel room tiles in one row beside the icon column
            {"home strip", true, {{1792, 5, 48}, {1472, 4, 54}, {1238, 4, 7}, {1152, 3, 63}, {400, 1, 50}}},
            // 192-pixel category tiles in rows
            {"home categories", false, {{1920, 9, 19}, {1600, 8, 7}, {1366, 7, 2}, {1280, 6, 18}, {400, 2, 5}}},
        };
        for (const auto &[kind, oneRow, rows] : table) {
            for (const auto &row : rows) {
                QTest::addRow("%s at %d", kind, row[0])
                    << QString::fromLatin1(kind) << row[0] << row[1] << row[2] << oneRow;
            }
        }
    }

    // The width a grid is laid out in gives its columns and spacing; tiles run row by row across the
    // columns (a sideways row keeps going past them); the row below and the column after the tiles
    // stretch; any width leaves at least one column.
    void grids()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        QFETCH(bool, oneRow);
        constexpr int kTiles = 7;
        makeProject(kTiles, kTiles);
        // Tall enough that no vertical scroll bar takes width.
        const Shown shown = show(kind, QSize(width + 200, 3000));
        TileGridLayout *grid = shown.grid();
        QVERIFY(grid);
        settle();
        // The page as much wider than the grid's width as it is now.
        shown.page->resize(shown.page->width() - grid->availableWidth() + width, shown.page->height());
        QTRY_COMPARE(grid->availableWidth(), width);
        settle();
        QCOMPARE(grid->columns(), columns);
        QCOMPARE(grid->horizontalSpacing(), spacing);
        QCOMPARE(grid->verticalSpacing(), 20);
        const int count = kind == QLatin1String("home categories") ? 10 : kTiles;
        QCOMPARE(shown.tiles.size(), count);
        const int perRow = oneRow ? std::max(columns, count) : columns;
        for (int i = 0; i < count; ++i) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(shown.tiles.at(i)), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(QPoint(column, row), QPoint(i % perRow, i / perRow));
        }
        const int rows = (count + perRow - 1) / perRow;
        const int stretchColumn = rows == 1 ? count : perRow;
        QCOMPARE(grid->rowStretch(rows), 1);
        QCOMPARE(grid->columnStretch(stretchColumn), 1);
        for (int c = 0; c < stretchColumn; ++c)
            QCOMPARE(grid->columnStretch(c), 0);
    }

    void tilesInView_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QSize>("window");
        // The screens, and the scale factors of 96, 100 (Xvfb's default) and 120 dpi (125 % on Windows):
        // the window is laid out on the screen's size in logical pixels.
        const QList<QSize> screens = {{1920, 1080}, {1366, 768}, {1280, 1024}};
        const QList<std::pair<const char *, qreal>> ratios = {{"1", 1.0}, {"1.04", 100.0 / 96}, {"1.25", 1.25}};
        for (const char *kind :
             {"category group", "home strip", "room page", "rooms page", "3d view page", "home categories"}) {
            for (const QSize &screen : screens) {
                for (const auto &[name, ratio] : ratios) {
                    QTest::addRow("%s at %d px, ratio %s", kind, screen.width(), name)
                        << QString::fromLatin1(kind) << screen.width()
                        << QSize(qCeil(screen.width() / ratio), qCeil(screen.height() / ratio));
                }
            }
        }
    }

    // Seven lights of a room and twelve rooms: with the mouse alone (the scroll bars or a drag of each
    // view along its direction) every tile comes wholly into view, neither cut below the first row
    // nor past the last column.
    void tilesInView()
    {
        QFETCH(QString, kind);
        QFETCH(int, screenWidth);
        QFETCH(QSize, window);
        makeProject(12, 7);
        // What the application takes from the screen, in device pixels.
        g_screenWidth = screenWidth;
        const Shown shown = show(kind, window);
        settle();
        QVERIFY(!shown.tiles.isEmpty());
        for (QWidget *tile : shown.tiles) {
            const QString cut = cutBy(tile, shown.page.get());
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
    }
};

QTEST_MAIN(TestPageGrids)
#include "tst_pagegrids.moc"
