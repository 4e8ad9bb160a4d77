#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/manageritem.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanager.h"
#include "settings/rooms/roomadddlg.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"
#include "tests/support/longnames.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/tilegridcheck.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

using LongNames::hebrew;
using LongNames::letters;

void exec(const char *sql)
{
    QVERIFY2(g_cppSQLite3DB.execSql(QString::fromLatin1(sql)), sql);
}

int rowCount(const char *table)
{
    return dbValueInt(QStringLiteral("select count(*) as n from %1").arg(QLatin1String(table)), {},
                      QStringLiteral("n"));
}

// Villa (1): Ground (1), Top (2); Annex (2): Ground (3). Rooms 2 and 1 in Villa-Ground,
// room 3 in Annex and a room 4 whose floor row is missing.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    exec("insert into tbl_region(region_name,region_id) values('Villa',1),('Annex',2)");
    exec("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1),('Top',2,1),('Ground',3,2)");
    exec("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values"
         "('Hall','room_2',2,1,1),('Den','room_3',3,3,2),('Bath','room_1',1,1,1),('Attic','room_1',4,9,1)");
}

// "caption@row,column" of every manager tile in the grid, in grid order.
QStringList cells(QGridLayout *grid)
{
    QStringList result;
    for (int i = 0; i < grid->count(); ++i) {
        auto *tile = qobject_cast<ManagerItem *>(grid->itemAt(i)->widget());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (tile)
            result.append(QStringLiteral("%1@%2,%3").arg(tile->name(), QString::number(row), QString::number(column)));
    }
    return result;
}

// Villa and Annex renamed: region 1 to `region`, floor 1 to `floor`.
void renamePlaces(const QString &region, const QString &floor)
{
    QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_region set region_name = ? where region_id = 1"), {region}));
    QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_floor set floor_name = ? where floor_id = 1"), {floor}));
}

} // namespace

class TestRoomManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_appDirPath = QDir::tempPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
    }

    void grid_data()
    {
        QTest::addColumn<int>("width");  // the page's, as the window lays it out
        QTest::addColumn<int>("tiles");  // add tile included
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("stretchRow");
        QTest::addColumn<int>("stretchColumn");
        // Add tile alone: the column right after it stretches.
        QTest::newRow("1920, empty") << 1920 << 1 << 6 << 1 << 1;
        // 1920 px at 100 dpi: six columns spaced across the whole width ran the last tile past the page.
        QTest::newRow("1846, row 0 full") << 1846 << 6 << 6 << 1 << 0;
        // 1280 px at 100 dpi: four columns counted from the whole width, where the margins leave three.
        QTest::newRow("1229, second row") << 1229 << 5 << 3 << 2 << 3;
        QTest::newRow("1366, second row") << 1366 << 5 << 4 << 2 << 4;
        // Narrower than a tile: still one column.
        QTest::newRow("250") << 250 << 3 << 1 << 3 << 1;
    }
    // Every tile lies whole inside the page, as many to a row as its width holds, row by row from
    // the top left, the add tile last; the row below and the column after the tiles stretch.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, tiles);
        QFETCH(int, columns);
        QFETCH(int, stretchRow);
        QFETCH(int, stretchColumn);
        QVERIFY(openFreshProjectDatabase());
        for (int room = 1; room < tiles; ++room)
            QVERIFY(g_cppSQLite3DB.execSql(
                QStringLiteral("insert into tbl_room(room_name,room_id,floor_id,region_id) values(?,?,1,1)"),
                {QStringLiteral("R%1").arg(room), room}));
        // What the application takes from the screen.
        g_screenWidth = width;
        PageSettingRoomManager page(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        QVERIFY(TileGridCheck::showAt(&page, width));
        page.loadRooms();
        TileGridCheck::settle();
        QCOMPARE(page.grid()->verticalSpacing(), 20);
        const QList<ManagerItem *> shown = liveTiles<ManagerItem>(&page);
        QCOMPARE(shown.size(), tiles);
        QCOMPARE(shown.last()->kind(), int(ManagerItemAdd));
        QCOMPARE(TileGridCheck::misplaced(page.grid(), shown, columns, stretchRow, stretchColumn), QString());
        // Nothing shows a tile wider than the page whole.
        if (width >= 300)
            QCOMPARE(TileGridCheck::firstCut(shown, &page), QString());
    }

    // Rooms in region, floor, room order, captioned by place; a missing floor leaves its part empty.
    void roomTiles()
    {
        buildProject();
        g_screenWidth = 1366;
        PageSettingRoomManager page(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        QVERIFY(TileGridCheck::showAt(&page, 1366));
        page.loadRooms();
        TileGridCheck::settle();
        QCOMPARE(cells(page.grid()), (QStringList{"Villa-Ground-Bath@0,0", "Villa-Ground-Hall@0,1",
                                                  "Villa--Attic@0,2", "Annex-Ground-Den@0,3", "@1,0"}));
        // A reload replaces the tiles instead of adding to them.
        page.loadRooms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(page.findChildren<ManagerItem *>().size(), 5);
    }

    void roomCaptions_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        // A 46-letter region: every tile read "Main building, north wing…", the rooms' names cut away.
        QTest::newRow("46-letter region") << letters("Main building, north wing ", 46) << "First floor";
        QTest::newRow("200- and 400-letter region and floor") << letters("Harbour street office tower ", 200)
                                                              << letters("Mezzanine ", 400);
        QTest::newRow("Hebrew region and floor") << hebrew(200) << hebrew(60);
        // Names that fit keep the caption whole, clear of the mark all the same.
        QTest::newRow("short names") << "Villa" << "Ground";
    }

    // Each room tile shows its own room's name, the region and floor cut first with an ellipsis, and
    // the caption stands clear of the red delete mark drawn over the tile's corner.
    void roomCaptions()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        buildProject();
        renamePlaces(region, floor);
        g_screenWidth = 1920;
        PageSettingRoomManager page(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        page.resize(1920, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.loadRooms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList shown;
        for (ManagerItem *tile : page.findChildren<ManagerItem *>()) {
            if (tile->kind() != ManagerItemRoom)
                continue;
            QTRY_VERIFY(tile->isVisible());
            auto *mark = tile->findChild<QWidget *>(QStringLiteral("delete"));
            QVERIFY(mark);
            const QRect caption = tile->captionRect();
            QVERIFY2(!caption.intersects(mark->geometry()), qPrintable(tile->shownCaption()));
            QVERIFY(tile->rect().contains(caption));
            const QString room = tile->name().section(QLatin1Char('-'), -1);
            QVERIFY2(tile->shownCaption().endsWith(QLatin1Char('-') + room), qPrintable(tile->shownCaption()));
            if (tile->shownCaption() != tile->name())
                QVERIFY(tile->shownCaption().contains(QChar(0x2026)));
            shown << tile->shownCaption();
        }
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.removeDuplicates(), 0);
    }

    // A room tile opens the editor on its first tab; the add tile runs the dialog.
    void tileActions()
    {
        buildProject();
        PageSettingRoomManager page(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        int adds = 0;
        page.setAddDialog([&adds] { ++adds; return false; });
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        page.slotsEdit(ManagerItemRoom, 3);
        page.slotsEdit(ManagerItemAdd, 0);
        page.slotsEdit(ManagerItemLight, 3);
        QCOMPARE(navigation.size(), 1);
        QCOMPARE(navigation.first(), (QVariantList{"Edit Room", "Edit Room", "3", "1"}));
        QCOMPARE(adds, 1);
    }

    // The question names the room; Cancel keeps it, Ok removes it, a failure says so.
    void deleteRoom()
    {
        buildProject();
        PageSettingRoomManager page(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        page.loadRooms();
        QStringList asked;
        bool answer = false;
        page.setDeleteQuestion([&](const QString &text) { asked << text; return answer; });
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);

        page.slotsDelete(ManagerItemRoom, 2);
        QCOMPARE(asked, QStringList{"Are you sure to delete room Hall and all the information associated with it?"});
        QCOMPARE(rowCount("tbl_room"), 4);

        // An unknown room asks nothing.
        page.slotsDelete(ManagerItemRoom, 8);
        QCOMPARE(asked.size(), 1);

        answer = true;
        page.slotsDelete(ManagerItemRoom, 2);
        QCOMPARE(rowCount("tbl_room"), 3);
        QCOMPARE(info.size(), 0);

        exec("drop table tbl_sensor");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        QTest::ignoreMessage(QtWarningMsg, "Error: room not deleted, every change undone.");
        page.slotsDelete(ManagerItemRoom, 3);
        QCOMPARE(rowCount("tbl_room"), 3);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("The room could not be deleted!"));
    }

    // Picking a region refills the floors; typing a region name leaves them.
    void floorRefill()
    {
        buildProject();
        RoomAddDlg dialog;
        QCOMPARE(dialog.regionBox()->count(), 2);
        QCOMPARE(dialog.regionBox()->currentText(), QString());
        QCOMPARE(dialog.floorBox()->count(), 0);
        dialog.regionBox()->setCurrentIndex(0);
        QCOMPARE(dialog.floorBox()->count(), 2);
        QCOMPARE(dialog.floorBox()->currentText(), QStringLiteral("Ground"));
        dialog.floorBox()->setEditText(QStringLiteral("Top"));
        QTest::keyClicks(dialog.regionBox()->lineEdit(), QStringLiteral("X"));
        QCOMPARE(dialog.floorBox()->count(), 2);
        QCOMPARE(dialog.floorBox()->currentText(), QStringLiteral("Top"));
        dialog.regionBox()->setCurrentIndex(1);
        QCOMPARE(dialog.floorBox()->count(), 1);
    }

    void addDialog_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("existing region and floor") << "Villa" << "Top" << "Loft" << true << QString();
        QTest::newRow("new region and floor") << "Barn" << "Ground" << "Loft" << true << QString();
        QTest::newRow("empty room") << "Villa" << "Top" << "" << false << "Please input the complete content!";
        QTest::newRow("empty floor") << "Villa" << "" << "Loft" << false << "Please input the complete content!";
        QTest::newRow("empty region") << "" << "Top" << "Loft" << false << "Please input the complete content!";
    }
    void addDialog()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QFETCH(QString, room);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        buildProject();
        RoomAddDlg dialog;
        QSignalSpy info(&dialog, &MyDialog::signalsInformation);
        dialog.regionBox()->setEditText(region);
        dialog.floorBox()->setEditText(floor);
        dialog.roomEdit()->setText(room);
        dialog.pushButtonAdd_clicked();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(rowCount("tbl_room"), accepted ? 5 : 4);
        QCOMPARE(info.isEmpty() ? QString() : info.first().first().toString(), message);
    }

    void longNames_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<int>("screenWidth");
        for (int screen : {1280, 1920}) {
            // A 100-letter region made the dialog 1,190 px wide, its fields and half of Add off the screen.
            QTest::addRow("100-letter region at %d", screen) << letters("Harbour street office tower ", 100)
                                                              << "Ground" << screen;
            QTest::addRow("400-letter region and floor at %d", screen)
                << letters("conferenceroomeastwing", 400) << letters("Mezzanine ", 400) << screen;
            QTest::addRow("Hebrew region and floor at %d", screen) << hebrew(200) << hebrew(200) << screen;
            QTest::addRow("mixed region at %d", screen) << QStringLiteral("Villa ") + hebrew(150) << "Ground" << screen;
        }
    }

    // Add Room keeps its own width, on the screen, whatever the regions' and floors' names; its
    // lists show a long region or floor cut with an ellipsis.
    void longNames()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QFETCH(int, screenWidth);
        buildProject();
        renamePlaces(region, floor);
        g_screenWidth = screenWidth;
        RoomAddDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.regionBox()->setCurrentIndex(dialog.regionBox()->findText(region));
        QCOMPARE(dialog.floorBox()->itemText(0), floor);
        QVERIFY2(dialog.minimumSizeHint().width() <= 400, qPrintable(QString::number(dialog.minimumSizeHint().width())));
        QVERIFY2(dialog.frameGeometry().width() <= screenWidth, qPrintable(QString::number(dialog.width())));
        QCOMPARE(dialog.width(), 400);
        for (QWidget *field : {static_cast<QWidget *>(dialog.regionBox()), static_cast<QWidget *>(dialog.floorBox()),
                               static_cast<QWidget *>(dialog.roomEdit())})
            QVERIFY(dialog.rect().contains(field->geometry()));
        // The closed box shows its editor; its list rows the names cut.
        dialog.regionBox()->showPopup();
        QWidget *popup = dialog.regionBox()->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(popup->width() <= screenWidth);
        dialog.regionBox()->hidePopup();
    }

    // An insert that aborts leaves no row and keeps the dialog open with a message.
    void abortedAdd()
    {
        buildProject();
        exec("create trigger refuse before insert on tbl_room begin select raise(abort, 'full'); end;");
        RoomAddDlg dialog;
        QSignalSpy info(&dialog, &MyDialog::signalsInformation);
        dialog.regionBox()->setEditText(QStringLiteral("Barn"));
        dialog.floorBox()->setEditText(QStringLiteral("Attic"));
        dialog.roomEdit()->setText(QStringLiteral("Loft"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        dialog.pushButtonAdd_clicked();
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(rowCount("tbl_region"), 2);
        QCOMPARE(rowCount("tbl_floor"), 3);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("The room could not be added!"));
    }
};

QTEST_MAIN(TestRoomManager)
#include "tst_roommanager.moc"
