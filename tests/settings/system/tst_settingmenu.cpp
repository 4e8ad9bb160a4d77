// The settings menu: seven tiles in their order, laid out for the screen width.

#include "core/globals.h"
#include "frame/dialoglook.h"
#include "frame/settingitem.h"
#include "settings/system/pagesetting.h"

#include <QGridLayout>
#include <QImage>
#include <QtTest>

#include <algorithm>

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
        QTest::newRow("1366") << 1366 << 14 << "0,0 0,1 0,2 0,3 0,4 1,0 1,1" << 2 << 5;
        // An exact multiple of the tile loses a column, so the spacing never shrinks to nothing.
        QTest::newRow("1280") << 1280 << 51 << "0,0 0,1 0,2 0,3 1,0 1,1 1,2" << 2 << 4;
        QTest::newRow("1024") << 1024 << 64 << "0,0 0,1 0,2 1,0 1,1 1,2 2,0" << 3 << 3;
        QTest::newRow("2560") << 2560 << 25 << "0,0 0,1 0,2 0,3 0,4 0,5 0,6" << 1 << 7;
        // Narrower than one tile: still one column, no negative spacing.
        QTest::newRow("200") << 200 << 0 << "0,0 1,0 2,0 3,0 4,0 5,0 6,0" << 7 << 1;
    }

    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, spacing);
        QFETCH(QString, layout);
        QFETCH(int, stretchRow);
        QFETCH(int, stretchColumn);
        g_screenWidth = width;
        PageSetting page(QStringLiteral("Setting"), QStringLiteral("Setting"));
        QGridLayout *grid = page.grid();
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

    // Only the 3D View Manager tile draws its picture at 160 instead of 128 pixels.
    void largerPictureOnlyFor3DView()
    {
        g_screenWidth = 1920;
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
