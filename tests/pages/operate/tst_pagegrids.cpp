// The tile grids of the operating pages across screen widths: columns,
// spacing, where each tile lands and which row and column take the stretch.

#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/settingitem.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/homemanageritem.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/pageroomoperatelighting.h"
#include "pages/operate/pagerooms.h"
#include "pages/operate/roomtilegrid.h"
#include "projectfixture.h"
#include "tiles/lighting_climate/pollingtile.h"

#include <QGridLayout>
#include <QtTest>

#include <memory>

namespace {

constexpr int kTiles = 7;

struct Grid
{
    std::shared_ptr<QWidget> page;
    QGridLayout *layout = nullptr;
    QList<QWidget *> tiles;
};

template <class Tile>
QList<QWidget *> tilesBelow(QWidget *container)
{
    const QList<Tile *> found = container->findChildren<Tile *>();
    return QList<QWidget *>(found.begin(), found.end());
}

Grid build(const QString &kind)
{
    Grid grid;
    if (kind == QLatin1String("room sub-page")) {
        auto page = std::make_shared<PageRoomOperateLighting>();
        page->loadItems(1);
        grid.layout = qobject_cast<QGridLayout *>(page->groupBoxItems()->layout());
        grid.tiles = tilesBelow<PollingTile>(page->groupBoxItems());
        grid.page = page;
    } else if (kind == QLatin1String("rooms page")) {
        auto page = std::make_shared<PageRooms>(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        grid.layout = qobject_cast<QGridLayout *>(page->groupBoxItems()->layout());
        grid.tiles = tilesBelow<ManagerItem>(page->groupBoxItems());
        grid.page = page;
    } else {
        auto page = std::make_shared<PageHome>(QStringLiteral("Home"), QStringLiteral("Home"));
        page->show();
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QWidget *box = kind == QLatin1String("home strip") ? static_cast<QWidget *>(page->roomStrip()->roomGrid())
                                                           : page->categoryBox();
        grid.layout = qobject_cast<QGridLayout *>(box->layout());
        grid.tiles = kind == QLatin1String("home strip") ? tilesBelow<ManagerItem>(box) : tilesBelow<SettingItem>(box);
        grid.page = page;
    }
    return grid;
}

} // namespace

class TestPageGrids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TileBench::setUp());
    }

    void init()
    {
        QVERIFY(ProjectFixture::empty());
        for (int i = 1; i <= kTiles; ++i) {
            QVERIFY(ProjectFixture::addRoom(i, QStringLiteral("Room %1").arg(i)));
            QVERIFY(ProjectFixture::addLight(1, i, 1, QStringLiteral("Light %1").arg(i), 20, i));
        }
    }

    void grids_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        const QList<std::tuple<const char *, QList<std::array<int, 3>>>> table = {
            // 500-pixel device tiles
            {"room sub-page", {{1920, 3, 105}, {1600, 3, 25}, {1366, 2, 122}, {1280, 2, 93}, {1500, 2, 166},
                               {400, 1, 0}, {0, 1, 0}}},
            // 300-pixel room tiles across the screen
            {"rooms page", {{1920, 6, 17}, {1600, 5, 16}, {1366, 4, 33}, {1280, 4, 16}, {1500, 4, 60}, {400, 1, 50},
                            {0, 1, 0}}},
            // 300-pixel room tiles beside the 128-pixel icon column
            {"home strip", {{1920, 5, 48}, {1600, 4, 54}, {1366, 4, 7}, {1280, 3, 63}, {1028, 2, 100}, {400, 1, 0},
                            {0, 1, 0}}},
            // 192-pixel category tiles
            {"home categories", {{1920, 9, 19}, {1600, 8, 7}, {1366, 7, 2}, {1280, 6, 18}, {400, 2, 5}, {0, 1, 0}}},
        };
        for (const auto &[kind, rows] : table) {
            for (const auto &row : rows) {
                QTest::addRow("%s at %d", kind, row[0]) << QString::fromLatin1(kind) << row[0] << row[1] << row[2];
            }
        }
    }

    // Tiles run row by row across the computed columns; the row below them and
    // the column after them stretch; any width leaves at least one column.
    void grids()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        g_screenWidth = width;
        const Grid grid = build(kind);
        QVERIFY(grid.layout);
        QCOMPARE(grid.layout->horizontalSpacing(), spacing);
        QCOMPARE(grid.layout->verticalSpacing(), 20);
        const int count = kind == QLatin1String("home categories") ? 10 : kTiles;
        QCOMPARE(grid.tiles.size(), count);
        for (int i = 0; i < count; ++i) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid.layout->getItemPosition(grid.layout->indexOf(grid.tiles.at(i)), &row, &column, &rowSpan,
                                         &columnSpan);
            QCOMPARE(QPoint(column, row), QPoint(i % columns, i / columns));
        }
        const int rows = (count + columns - 1) / columns;
        const int stretchColumn = rows == 1 ? count : columns;
        QCOMPARE(grid.layout->rowStretch(rows), 1);
        QCOMPARE(grid.layout->columnStretch(stretchColumn), 1);
        for (int c = 0; c < stretchColumn; ++c)
            QCOMPARE(grid.layout->columnStretch(c), 0);
    }
};

QTEST_MAIN(TestPageGrids)
#include "tst_pagegrids.moc"
