/*
 * Drives the room editor page through the global broadcast socket: an enter signal carries the
 * room id and a tab flag, and a leave signal carries the name of the page being left. The tests
 * check which tab is visible, that the lists reload, and that name and picture reach the database
 * on leaving. Each test fills a database with room 7 and builds its own page, which must be shown
 * before tab visibility means anything. The signals are answered directly, so results are checked
 * right after each emit.
 */
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/manageritem.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtabs.h"
#include "settings/rooms/pagesettingroommanageredit.h"
#include "settings/rooms/roomlisttab.h"
#include "storage/databasestartup.h"
#include "storage/projectdatabasecheck.h"
#include "storage/projectlist.h"
#include "storage/roomplacerows.h"
#include "tests/support/projectdatabase.h"

#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Depends on the current project's name, so the project list has to be written before the first
// call.
QString projectFolder()
{
    return g_appDirPath + QStringLiteral("/database/") + currentProjectName();
}

// The titles of the visible tab pages.
QStringList visiblePages(PageSettingRoomManagerEdit &page)
{
    QStringList titles;
    const QList<MyDialog *> pages = page.tabPages();
    for (int i = 0; i < pages.size(); ++i) {
        // isVisible() is also false while a parent is hidden, so without page.show() the list
        // would come out empty. Page i and tab i belong together.
        if (pages.at(i)->isVisible())
            titles.append(page.tabs()->tabText(i));
    }
    return titles;
}

} // namespace

class TestRoomEditor : public QObject
{
    Q_OBJECT

private:
    void buildProject()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_4',7,1,1)")));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_voq(voq_id,voq_remark,icon_name,room_id) values(3,'Gate','voq_1',7)")));
    }

private slots:
    void initTestCase()
    {
        // Project files go below the temporary folder and stay there between runs, so a test must
        // remove a leftover it would trip over.
        g_appDirPath = QDir::tempPath();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        QVERIFY(createProjectXml());
        QVERIFY(QDir().mkpath(projectFolder()));
        g_screenWidth = 1920;
    }

    // Eleven tabs in order; "1" returns to the first tab, "0" keeps the current; all lists reload.
    void tabsOnEntry()
    {
        buildProject();
        PageSettingRoomManagerEdit page(QStringLiteral("Edit Room"), QStringLiteral("Edit Room"));
        page.show();
        QStringList titles;
        for (int i = 0; i < page.tabs()->count(); ++i)
            titles << page.tabs()->tabText(i);
        QCOMPARE(titles, (QStringList{"Lighting", "AC", "Floor Heat", "Security", "Energy Meter", "Moods",
                                      "Weather Station", "Health Sensor", "Water Manager", "Panel", "VOQ"}));

        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(visiblePages(page), QStringList{"Lighting"});
        QCOMPARE(page.nameEdit()->text(), QStringLiteral("Hall"));
        QCOMPARE(page.pictureTile()->iconName(), QStringLiteral("room_4"));
        // Tab 10 is hidden at this point, which shows that its list was loaded for room 7 without
        // being opened.
        QCOMPARE(page.listTab(10)->roomId(), 7);

        page.tabs()->setCurrentTab(10);
        QCOMPARE(visiblePages(page), QStringList{"VOQ"});
        // A form returning with "0" keeps the VOQ tab, reloaded.
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_voq(voq_id,voq_remark,icon_name,room_id) values(4,'Door','voq_1',7)")));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("0"));
        QCOMPARE(visiblePages(page), QStringList{"VOQ"});
        // Replaced tiles are only marked for deletion and would still be found as children.
        // Without this flush the count would be 5: the old tile and add tile plus the three new
        // ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Gate, Door and the add tile.
        QCOMPARE(page.listTab(10)->findChildren<ManagerItem *>().size(), 3);
        // From the manager the first tab comes back, although it was not current before.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(visiblePages(page), QStringList{"Lighting"});
    }

    // Name and picture are written when the editor is left, an empty name too; other pages write nothing.
    void writesOnLeave()
    {
        buildProject();
        PageSettingRoomManagerEdit page(QStringLiteral("Edit Room"), QStringLiteral("Edit Room"));
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("1"));
        page.nameEdit()->clear();
        page.pictureTile()->setIconName(QStringLiteral("room_9"));
        // Another page's name: the cleared field and the new picture must not reach the database
        // yet, so "Hall" is still read back.
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Rooms Manager"));
        QString name, icon;
        QVERIFY(readRoomNameAndPicture(7, name, icon));
        QCOMPARE(name, QStringLiteral("Hall"));
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Edit Room"));
        QVERIFY(readRoomNameAndPicture(7, name, icon));
        // An emptied name is stored as it is; the old one is not kept.
        QCOMPARE(name, QString());
        QCOMPARE(icon, QStringLiteral("room_9"));
    }

    // A name pasted with a NUL in it is stored without: the project then passes
    // the check of the PC it is sent to, which refuses one holding a NUL.
    void pastedNulNeverStored()
    {
        // The check at the end takes a file path, so this test builds its database at a path it
        // knows instead of calling buildProject().
        const QString path = testDatabasePath(QStringLiteral("sent"));
        // The connection is closed before the file is removed, because an earlier run or test may
        // have left it open there.
        g_cppSQLite3DB.close();
        QFile::remove(path);
        createTables(path);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('Hall','room_4',7,1,1)")));
        PageSettingRoomManagerEdit page(QStringLiteral("Edit Room"), QStringLiteral("Edit Room"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("1"));

        // Joined from parts so that the NUL counts as a character: the clipboard holds 8
        // characters, of which 7 are to be stored.
        QGuiApplication::clipboard()->setText(QStringLiteral("Kit") + QChar(0) + QStringLiteral("chen"));
        // Selects "Hall" so that the paste replaces it; otherwise the pasted text would be added
        // to the old name.
        QTest::keyClick(page.nameEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page.nameEdit(), Qt::Key_V, Qt::ControlModifier);
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Edit Room"));
        QString name, icon;
        QVERIFY(readRoomNameAndPicture(7, name, icon));
        QCOMPARE(name, QStringLiteral("Kitchen"));
        // Closed first, so that the check reads a finished file which nobody else holds; an empty
        // result means it found no problem.
        g_cppSQLite3DB.close();
        QCOMPARE(projectDatabaseProblem(path), QString());
    }

    // A picture for room 7 becomes photo_Room_7.png; an unreadable file keeps the old picture and says so.
    void importPicture()
    {
        buildProject();
        PageSettingRoomManagerEdit page(QStringLiteral("Edit Room"), QStringLiteral("Edit Room"));
        page.show();
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("1"));
        const QString target = projectFolder() + QStringLiteral("/photo_Room_7.png");
        // A picture from an earlier run would make the check that the bad file creates nothing
        // fail.
        QFile::remove(target);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);

        const QString bad = QDir::temp().filePath(QStringLiteral("bad.png"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content cannot be decoded, so the suffix alone must not be
        // enough to accept it.
        file.write("not a picture");
        file.close();
        page.importPicture(bad);
        QCOMPARE(page.pictureTile()->iconName(), QStringLiteral("room_4"));
        QVERIFY(!QFile::exists(target));
        // Exactly one message, and it is counted before the good import so that only the bad file
        // can have caused it.
        QCOMPARE(info.size(), 1);

        const QString good = QDir::temp().filePath(QStringLiteral("good.jpg"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(good));
        page.importPicture(good);
        // The tile carries the name without the suffix, while the file on disk is photo_Room_7.png
        // although a .jpg was imported.
        QCOMPARE(page.pictureTile()->iconName(), QStringLiteral("photo_Room_7"));
        QVERIFY(!QImage(target).isNull());
        // The picture's name is read from the database only after this, since leaving the editor
        // is what stores it.
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Edit Room"));
        QString name, icon;
        QVERIFY(readRoomNameAndPicture(7, name, icon));
        QCOMPARE(icon, QStringLiteral("photo_Room_7"));
    }
};

QTEST_MAIN(TestRoomEditor)
#include "tst_roomeditor.moc"
