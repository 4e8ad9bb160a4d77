/*
 * Checks how picture tiles are laid out in a grid, how they are discarded, and how the two picker
 * dialogs built from such tiles report a choice. The layout helpers are tested first with plain
 * numbers and bare widgets, then through the dialogs, where the same column and spacing results
 * must reappear. Dialog tests follow one path: construct, set the kind and load where needed,
 * register a press, run exec(), then compare its result and the public field holding the choice.
 * The test object has no fields, so cases build their own widgets and do not depend on one
 * another.
 */
#include "frame/iconselectdlg.h"
#include "frame/iconstyledlg.h"
#include "frame/iconstyleitem.h"
#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialiconbutton.h"
#include "tests/support/modaldialog.h"

#include <QGridLayout>
#include <QPointer>
#include <QtTest>

// QTest::addColumn and QFETCH carry values through QVariant, which has to know this enum as a
// metatype before the choice tests can use it as a column.
Q_DECLARE_METATYPE(QDialog::DialogCode)

namespace {

// Finds the tiles at any depth in the dialog and returns them in reading order, top to bottom and
// then left to right. Coordinates are relative to a tile's parent, so the order is meaningful for
// tiles sharing one parent, and after the layout has positioned them.
template <class Item>
QList<Item *> tilesOf(QWidget *dialog)
{
    QList<Item *> tiles = dialog->findChildren<Item *>();
    // Sorting is needed because findChildren follows the object tree, which need not match the
    // order on screen.
    std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return tiles;
}

} // namespace

// Qt Test runs each private slot as a test and repeats it for the rows of the slot with the same
// name plus "_data". Column names and types there must match the QFETCH lines exactly. A failed
// QCOMPARE or QVERIFY leaves the current function at once, so later checks may rely on earlier
// ones.
class TestIconPickers : public QObject
{
    Q_OBJECT

private slots:
    void tileColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        // Four tiles take 768 of 800 px; the remaining 32 are shared by five gaps, the two outer
        // edges included: 32 / 5 gives 6, rounded down.
        QTest::newRow("picture tiles in the picker") << 800 << 192 << 4 << 6;
        QTest::newRow("wide tiles in the picker") << 800 << 300 << 2 << 66;
        // Four tiles would fill 768 px with nothing left for gaps, so three are expected: (768 -
        // 576) / 4 = 48.
        QTest::newRow("exact fit leaves room for spacing") << 768 << 192 << 3 << 48;
        QTest::newRow("room for one exact tile still gives one column") << 300 << 300 << 1 << 0;
        // The leftover width is negative here, 100 - 192, yet the spacing must stay at 0.
        QTest::newRow("narrower than a tile") << 100 << 192 << 1 << 0;
        QTest::newRow("device tiles on a full-HD page") << 1920 << 500 << 3 << 105;
    }

    // Columns and spacing of a tile grid; never zero columns, which would leave nowhere to put a tile.
    void tileColumns()
    {
        QFETCH(int, width);
        QFETCH(int, tileWidth);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        QCOMPARE(tileColumnCount(width, tileWidth), columns);
        QCOMPARE(tileHorizontalSpacing(width, tileWidth), spacing);
    }

    void tilePlacement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("stretchColumn");
        QTest::addColumn<bool>("nextFreeCell");
        // Tiles take columns 0 to 2, so column 3 is both right of the last tile and the next free
        // cell.
        QTest::newRow("one partial row") << 3 << 4 << 0 << 3 << false;
        QTest::newRow("one full row") << 4 << 4 << 0 << 4 << false;
        QTest::newRow("several rows") << 9 << 4 << 2 << 4 << false;
        // Grids that stretch the column of the next free cell: (1, 0) after a full single row.
        QTest::newRow("next free cell: partial row") << 3 << 4 << 0 << 3 << true;
        // A fifth tile would go to row 1, column 0, so column 0 stretches instead of column 4.
        QTest::newRow("next free cell: full row") << 4 << 4 << 0 << 0 << true;
        // With more than one row both modes agree on column 4, although the next free cell is in
        // column 1 of row 2.
        QTest::newRow("next free cell: several rows") << 9 << 4 << 2 << 4 << true;
        QTest::newRow("next free cell: one column") << 1 << 1 << 0 << 0 << true;
    }

    // Tiles fill rows from the left; the row below and the column right of them stretch.
    void tilePlacement()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, lastRow);
        QFETCH(int, stretchColumn);
        QFETCH(bool, nextFreeCell);
        QWidget parent;
        QList<QWidget *> tiles;
        for (int i = 0; i < count; ++i)
            tiles << new QWidget;
        // Constructed on the parent, the grid is its layout; tiles added to it become children of
        // the parent and are deleted with it.
        auto *grid = new QGridLayout(&parent);
        placeTiles(grid, tiles, columns, nextFreeCell ? FullRowStretch::NextFreeCell : FullRowStretch::AfterLastTile);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(tiles.last()), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, lastRow);
        // The last tile's index is count - 1: for 9 tiles in 4 columns, 8 % 4 puts it in column 0
        // of row 2.
        QCOMPARE(column, (count - 1) % columns);
        QCOMPARE(grid->rowStretch(lastRow + 1), 1);
        // Checks the other columns for zero too, since a second stretching column would share the
        // spare width and move the tiles.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(grid->columnStretch(c), c == stretchColumn ? 1 : 0);
    }

    // A discarded tile leaves the grid and the live tiles at once, itself and what it holds,
    // but stays in its window (no walk of the focus chain) until the event is done.
    void discardedTilesLeaveTheLiveOnes()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        QList<QWidget *> tiles;
        for (int i = 0; i < 3; ++i) {
            auto *tile = new ManagerItem(ManagerItemRoom, i, QStringLiteral("Room %1").arg(i), QStringLiteral("room_1"),
                                         false, QColor(31, 41, 51), 300, 160, &window);
            tiles << tile;
        }
        placeTiles(grid, tiles, 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The tile about to be discarded holds the focus, so discarding has to cope with the
        // focused widget as well.
        tiles.at(1)->setFocus();

        // QPointer turns null when the widget is destroyed, which lets the end of the test tell a
        // discarded tile from a deleted one.
        QPointer<QWidget> gone = tiles.at(1);
        discardTile(gone);
        QCOMPARE(gone->parentWidget(), &window);
        QVERIFY(!gone->isVisible());
        QCOMPARE(grid->indexOf(gone), -1);
        QCOMPARE(liveTiles<ManagerItem>(&window), (QList<ManagerItem *>{qobject_cast<ManagerItem *>(tiles.at(0)),
                                                                         qobject_cast<ManagerItem *>(tiles.at(2))}));
        // The discarded tile's own parts are not live either.
        for (QWidget *part : gone->findChildren<QWidget *>())
            QVERIFY(isDiscarded(part, &window));
        QVERIFY(!isDiscarded(tiles.at(0), &window));

        discardTiles<ManagerItem>(&window);
        QVERIFY(liveTiles<ManagerItem>(&window).isEmpty());
        // Deferred deletions are not carried out by ordinary event processing here, so they are
        // sent explicitly; until then the discarded tiles still exist as children of the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        QVERIFY(window.findChildren<ManagerItem *>().isEmpty());
    }

    void iconSeries_data()
    {
        QTest::addColumn<int>("iconKind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("tileKind");
        QTest::addColumn<QSize>("tileSize");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        // The last two columns follow from the tile width in the 800 px dialog: 300 px gives 2
        // columns with gaps of 66, 192 px gives 4 with gaps of 6.
        QTest::newRow("rooms, no leading zero") << 0 << 52 << "room_1" << "room_52" << 1 << QSize(300, 160) << 2 << 66;
        QTest::newRow("3D views") << 1 << 8 << "3d_view_01" << "3d_view_08" << 2 << QSize(300, 160) << 2 << 66;
        QTest::newRow("message definitions") << 2 << 11 << "message_01" << "message_11" << 3 << QSize(192, 192) << 4 << 6;
        QTest::newRow("lights") << 3 << 52 << "light_01_on" << "light_52_on" << 4 << QSize(192, 192) << 4 << 6;
        QTest::newRow("security sensors") << 4 << 9 << "sensor_01" << "sensor_09" << 7 << QSize(192, 192) << 4 << 6;
        QTest::newRow("moods") << 5 << 23 << "moods_1" << "moods_23" << 9 << QSize(300, 160) << 2 << 66;
        QTest::newRow("VOQ points") << 6 << 5 << "voq_01" << "voq_05" << 12 << QSize(192, 192) << 4 << 6;
        // Kinds outside 0 to 6, on either side, must give the same tiles as kind 0.
        QTest::newRow("unknown kind offers rooms") << 7 << 52 << "room_1" << "room_52" << 1 << QSize(300, 160) << 2 << 66;
        QTest::newRow("negative kind offers rooms") << -1 << 52 << "room_1" << "room_52" << 1 << QSize(300, 160) << 2 << 66;
    }

    // Each kind offers its numbered pictures as tiles of its own kind and size, row by row at the top left.
    void iconSeries()
    {
        QFETCH(int, iconKind);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, tileKind);
        QFETCH(QSize, tileSize);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        IconSelectDlg dialog;
        QCOMPARE(dialog.width(), 800);
        QCOMPARE(dialog.iconKind, 0);
        // The kind has to be set before loadIcons(), which builds the tiles for it.
        dialog.iconKind = iconKind;
        dialog.loadIcons();
        QList<ManagerItem *> tiles = dialog.findChildren<ManagerItem *>();
        QCOMPARE(tiles.size(), count);
        // The grid is reached through a tile's parent, as the tiles sit in a widget with its own
        // layout. Its item order is usable although this dialog is never shown, when on-screen
        // positions cannot be relied on.
        auto *grid = qobject_cast<QGridLayout *>(tiles.first()->parentWidget()->layout());
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), spacing);
        QCOMPARE(grid->verticalSpacing(), 20);
        // In the grid's order, which is the order of the numbers.
        for (int i = 0; i < count; ++i) {
            auto *tile = qobject_cast<ManagerItem *>(grid->itemAt(i)->widget());
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row, i / columns);
            QCOMPARE(column, i % columns);
            QCOMPARE(tile->kind(), tileKind);
            QCOMPARE(tile->id(), 0);
            QVERIFY(tile->name().isEmpty());
            QVERIFY(!tile->isDeletable());
            QCOMPARE(tile->size(), tileSize);
            if (i == 0)
                QCOMPARE(tile->iconName(), first);
            if (i == count - 1)
                QCOMPARE(tile->iconName(), last);
        }
        // The division rounds up to the number of rows used, which is also the index of the first
        // empty row: 23 moods in 2 columns give 24 / 2 = 12, below rows 0 to 11.
        QCOMPARE(grid->rowStretch((count + columns - 1) / columns), 1);
    }

    void iconChoice_data()
    {
        QTest::addColumn<int>("iconKind");
        QTest::addColumn<int>("press"); // tile index; -1 the close icon
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::addColumn<QString>("name");
        // Tile indexes start at 0 and picture numbers at 1, so index 6 is picture 07.
        QTest::newRow("a light") << 3 << 6 << QDialog::Accepted << "light_07_on";
        QTest::newRow("a 3D view") << 1 << 3 << QDialog::Accepted << "3d_view_04";
        QTest::newRow("closed") << 0 << -1 << QDialog::Rejected << "";
    }

    // The first press on a tile accepts with its picture's name; the close icon rejects with none.
    void iconChoice()
    {
        QFETCH(int, iconKind);
        QFETCH(int, press);
        QFETCH(QDialog::DialogCode, result);
        QFETCH(QString, name);
        IconSelectDlg dialog;
        dialog.iconKind = iconKind;
        dialog.loadIcons();
        // Registered before exec(), because exec() blocks until the dialog closes; the press has
        // to come from inside its event loop.
        whenModal<IconSelectDlg>([press](IconSelectDlg *shown) {
            if (press < 0) {
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
                return;
            }
            auto *grid = qobject_cast<QGridLayout *>(shown->findChild<ManagerItem *>()->parentWidget()->layout());
            QTest::mouseClick(grid->itemAt(press)->widget(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(result));
        QCOMPARE(dialog.iconName, name);
    }

    // The built-in choice is the upper tile, the image file the lower; the dialog is 400 x 180.
    void styleTiles()
    {
        IconStyleDlg dialog;
        dialog.show();
        // Waiting for exposure lets the layout settle, so that the size and the top-to-bottom
        // order below are real.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(400, 180));
        QCOMPARE(dialog.iconStyle, 0);
        const QList<IconStyleItem *> tiles = tilesOf<IconStyleItem>(&dialog);
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0]->style(), 0);
        QCOMPARE(tiles[1]->style(), 1);
        QCOMPARE(tiles[0]->height(), 40);
    }

    void styleChoice_data()
    {
        QTest::addColumn<int>("press"); // tile from the top; -1 the close icon
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::addColumn<int>("style");
        QTest::newRow("Select Image") << 0 << QDialog::Accepted << 0;
        QTest::newRow("Add From Gallery") << 1 << QDialog::Accepted << 1;
        // The style stays at its initial 0, the same value the upper tile gives, so callers must
        // tell the two apart by the dialog's result.
        QTest::newRow("closed") << -1 << QDialog::Rejected << 0;
    }

    // One press on a tile accepts with its style; the close icon rejects.
    void styleChoice()
    {
        QFETCH(int, press);
        QFETCH(QDialog::DialogCode, result);
        QFETCH(int, style);
        IconStyleDlg dialog;
        whenModal<IconStyleDlg>([press](IconStyleDlg *shown) {
            // The tiles are sorted by position inside the callback, when the dialog is up, so
            // index 0 means the upper one.
            if (press < 0)
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
            else
                QTest::mouseClick(tilesOf<IconStyleItem>(shown).at(press), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(result));
        QCOMPARE(dialog.iconStyle, style);
    }
};

QTEST_MAIN(TestIconPickers)
#include "tst_iconpickers.moc"
