// The settings menu: seven tiles in their order, laid out for the width the
// page gives them, with equal gaps at both ends.

#include "frame/dialoglook.h"
#include "frame/settingitem.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "settings/system/pagesetting.h"

#include <QGridLayout>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// "caption@row,column" of every tile, in grid order.
QStringList cells(QGridLayout *grid)
{
    QStringList result;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (auto *tile = qobject_cast<SettingItem *>(grid->itemAt(i)->widget()))
            result << QStringLiteral("%1@%2,%3").arg(tile->name(), QString::number(row), QString::number(column));
    }
    return result;
}

// Indexes of the rows (or columns) of the grid that stretch.
QList<int> stretching(QGridLayout *grid, bool rows)
{
    QList<int> result;
    const int count = rows ? grid->rowCount() : grid->columnCount();
    for (int i = 0; i < count; ++i) {
        if ((rows ? grid->rowStretch(i) : grid->columnStretch(i)) > 0)
            result << i;
    }
    return result;
}

// The width of what the tile paints above its caption besides its card.
int pictureWidth(SettingItem *tile)
{
    const QImage image = tile->grab().toImage();
    const QRgb card = cardColor().rgb();
    int left = image.width();
    int right = -1;
    for (int y = 12; y < image.height() - 40; ++y) {
        for (int x = 12; x < image.width() - 12; ++x) {
            if (image.pixel(x, y) != card) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right - left + 1;
}

// Runs the posted layout requests, and those they post in turn.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The menu shown on its own at that size.
std::unique_ptr<PageSetting> showMenu(const QSize &size)
{
    auto page = std::make_unique<PageSetting>(QStringLiteral("Setting"), QStringLiteral("Setting"));
    page->resize(size);
    page->show();
    settle();
    return page;
}

// Where the tiles stand in the part of the page that shows the grid.
QList<QRect> tileRects(PageSetting *page, QWidget *view)
{
    QList<QRect> rects;
    for (SettingItem *tile : page->findChildren<SettingItem *>())
        rects << QRect(tile->mapTo(view, QPoint(0, 0)), tile->size());
    return rects;
}

} // namespace

class TestSettingMenu : public QObject
{
    Q_OBJECT

private slots:
    void grid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("stretchRow");
        QTest::addColumn<int>("stretchColumn");
        // Seven columns fill row 0 exactly; the column after the last tile stretches so they stay at the left.
        QTest::newRow("1920") << 1920 << 16 << "0,0 0,1 0,2 0,3 0,4 0,5 0,6" << 1 << 7;
        // The width a 1920-pixel page leaves the grid still holds seven columns, with narrower gaps.
        QTest::newRow("1900") << 1900 << 13 << "0,0 0,1 0,2 0,3 0,4 0,5 0,6" << 1 << 7;
        QTest::newRow("1366") << 1366 << 14 << "0,0 0,1 0,2 0,3 0,4 1,0 1,1" << 2 << 5;
        // An exact multiple of the tile loses a column, so the spacing never shrinks to nothing.
        QTest::newRow("1280") << 1280 << 51 << "0,0 0,1 0,2 0,3 1,0 1,1 1,2" << 2 << 4;
        QTest::newRow("1024") << 1024 << 64 << "0,0 0,1 0,2 1,0 1,1 1,2 2,0" << 3 << 3;
        QTest::newRow("2560") << 2560 << 25 << "0,0 0,1 0,2 0,3 0,4 0,5 0,6" << 1 << 7;
        // Narrower than one tile: still one column, no negative spacing.
        QTest::newRow("200") << 200 << 0 << "0,0 1,0 2,0 3,0 4,0 5,0 6,0" << 7 << 1;
    }

    // The width the grid is shown in gives its columns and spacing; tiles run row by row in table
    // order; the row below and the column after the tiles stretch.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, spacing);
        QFETCH(QString, layout);
        QFETCH(int, stretchRow);
        QFETCH(int, stretchColumn);
        // Tall enough that no vertical scroll bar takes width.
        const auto page = showMenu(QSize(width + 200, 3000));
        TileGridLayout *grid = page->grid();
        // The page as much wider than the grid's width as it is now.
        page->resize(page->width() - grid->availableWidth() + width, page->height());
        QTRY_COMPARE(grid->availableWidth(), width);
        settle();
        QCOMPARE(grid->horizontalSpacing(), spacing);
        QCOMPARE(grid->verticalSpacing(), 20);
        const QStringList names{"Project Setting", "Rooms Manager", "Message Manager", "Change Device Address",
                                "Network Setting", "3D View Manager", "About"};
        const QStringList at = layout.split(QLatin1Char(' '));
        QStringList expected;
        for (int i = 0; i < names.size(); ++i)
            expected << names.at(i) + QLatin1Char('@') + at.at(i);
        QCOMPARE(cells(grid), expected);
        QCOMPARE(stretching(grid, true), QList<int>{stretchRow});
        QCOMPARE(stretching(grid, false), QList<int>{stretchColumn});
    }

    void equalEnds_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("size");
        // The page of a 1920 x 1080 window, below the menu bar: seven tiles in one row.
        QTest::newRow("1920 wide") << QSize() << QSize(1920, 1000);
        // 1920 pixels at 125 %, 1366 and 1280 wide screens: rows of five, five and four with a short last row.
        QTest::newRow("1536 wide") << QSize() << QSize(1536, 800);
        QTest::newRow("1366 wide") << QSize() << QSize(1366, 700);
        QTest::newRow("1280 wide") << QSize() << QSize(1280, 950);
        // A page made narrower after it was laid out follows the new width.
        QTest::newRow("1920 then 1366") << QSize(1920, 1000) << QSize(1366, 700);
        // Four rows do not fit the height: the scroll bar takes its width from the right end.
        QTest::newRow("700 wide, scrolling") << QSize() << QSize(700, 500);
    }

    // The first column stands as far from the left end of the view as the last from the right end,
    // within a pixel, and every tile is whole and inside the view; between the tiles stand the
    // grid's own gaps, so the ends are gaps of the same kind.
    void equalEnds()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, size);
        const auto page = showMenu(first.isValid() ? first : size);
        if (first.isValid()) {
            page->resize(size);
            settle();
        }
        QWidget *view = page->findChild<QtMaterialCanvas *>()->viewport();
        TileGridLayout *grid = page->grid();
        // The grid laid out across the view as it is now.
        QTRY_COMPARE(grid->geometry().width(), view->width());
        const QList<QRect> rects = tileRects(page.get(), view);
        QCOMPARE(rects.size(), 7);
        int left = view->width();
        int right = 0;
        for (const QRect &rect : rects) {
            QCOMPARE(rect.size(), QSize(256, 256));
            left = std::min(left, rect.left());
            right = std::max(right, rect.right() + 1);
        }
        const int rightEnd = view->width() - right;
        const QString ends = QStringLiteral("left %1, right %2 in a view of %3").arg(left).arg(rightEnd).arg(view->width());
        QVERIFY2(left >= 0 && rightEnd >= 0, qPrintable(ends));
        QVERIFY2(qAbs(left - rightEnd) <= 1, qPrintable(ends));
        const int spacing = grid->horizontalSpacing();
        QVERIFY2(left >= spacing && left <= spacing + grid->columns(), qPrintable(ends));
        // The gaps inside row 0.
        QList<QRect> row;
        for (const QRect &rect : rects) {
            if (rect.top() == rects.first().top())
                row << rect;
        }
        QCOMPARE(row.size(), grid->columns());
        std::sort(row.begin(), row.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
        for (int i = 1; i < row.size(); ++i)
            QCOMPARE(row.at(i).left() - row.at(i - 1).right() - 1, spacing);
    }

    // Only the 3D View Manager tile draws its picture at 160 instead of 128 pixels.
    void largerPictureOnlyFor3DView()
    {
        PageSetting page(QStringLiteral("Setting"), QStringLiteral("Setting"));
        const QList<SettingItem *> tiles = page.findChildren<SettingItem *>();
        QCOMPARE(tiles.size(), 7);
        QMap<QString, int> widths;
        for (SettingItem *tile : tiles) {
            QCOMPARE(tile->size(), QSize(256, 256));
            widths.insert(tile->name(), pictureWidth(tile));
        }
        const int view3d = widths.take(QStringLiteral("3D View Manager"));
        const int other = widths.first();
        QVERIFY2(other > 0, "a tile without picture");
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
            QVERIFY2(qAbs(it.value() - other) <= 1, qPrintable(it.key()));
        // 160 / 128 = 5 / 4, whatever margin the picture has inside.
        QVERIFY2(qAbs(view3d * 4 - other * 5) <= 8, qPrintable(QStringLiteral("%1 vs %2").arg(view3d).arg(other)));
    }
};

QTEST_MAIN(TestSettingMenu)
#include "tst_settingmenu.moc"
