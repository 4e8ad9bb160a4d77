// "3D View Setting": the tabs a room gets from its devices and the editor each
// shows, and the room's picture changed to a built-in one or to an image file.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/iconselectdlg.h"
#include "frame/iconstyledlg.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtabs.h"
#include "settings/system/pagesetting3dviewmanageredit.h"
#include "settings/system/view3diconeditor.h"
#include "storage/projectlist.h"
#include "storage/sqlvalues.h"
#include "storage/view3drows.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/projectfolder.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

void exec(const QString &sql)
{
    QVERIFY2(g_cppSQLite3DB.execSql(sql), qPrintable(sql));
}

// Room 1: lights and an air conditioner; 2: floor heatings only; 3: security
// sensors without a security module; 4: nothing; 5, 6 and 7: one climate unit
// each, numbered 4, -1 and 1. Every room has its picture row.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    exec(QStringLiteral("insert into tbl_room(room_name,room_id,floor_id,region_id) values('Hall',1,1,1),"
                        "('Bath',2,1,1),('Porch',3,1,1),('Store',4,1,1),('Loft',5,1,1),('Shed',6,1,1),"
                        "('Den',7,1,1)"));
    exec(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_01',1),"
                        "('3d_view_02',2),('3d_view_03',3),('3d_view_04',4),('3d_view_05',5),"
                        "('3d_view_06',6),('3d_view_07',7)"));
    exec(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,rgb,room_id,icon_name_of_light_on) "
                        "values(1,1,'Desk',0,1,'light_01_on')"));
    exec(QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,remark,room_id) values(0,'AC',1),"
                        "(2,'Floor',2),(3,'Floor 2',2),(4,'Stray',5),(-1,'Stray',6),(1,'AC 2',7)"));
    exec(QStringLiteral("insert into tbl_sensor(sensor_id,sensor_remark,icon_name,room_id) values(1,'Door','sensor_01',3)"));
}

QString storedPicture(int room)
{
    QString name;
    dbValueString(QStringLiteral("select icon_name from tbl_3d_view_manager where room_id = ?"), {room},
                  QStringLiteral("icon_name"), name);
    return name;
}

QStringList tabTexts(QtMaterialTabs *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// The editors shown, by kind number.
QList<int> shownEditors(const PageSetting3DViewManagerEdit &page)
{
    QList<int> shown;
    for (View3DIconEditor *editor : page.editors()) {
        if (editor->isVisible())
            shown << int(editor->kind());
    }
    return shown;
}

QStringList editorPictures(const PageSetting3DViewManagerEdit &page)
{
    QStringList names;
    for (View3DIconEditor *editor : page.editors())
        names << editor->pictureName();
    return names;
}

// The same picture in each of the four editors.
QStringList four(const QString &name)
{
    return QStringList() << name << name << name << name;
}

QString solidPicture(const QString &name, const QColor &colour)
{
    const QString path = QDir::temp().filePath(name);
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path) ? path : QString();
}

} // namespace

class TestView3DSetting : public QObject
{
    Q_OBJECT

private:
    QString m_folder;
    QScopedPointer<PageSetting3DViewManagerEdit> m_page;

    PageSetting3DViewManagerEdit &enter(const QString &room)
    {
        if (!m_page) {
            m_page.reset(new PageSetting3DViewManagerEdit(QStringLiteral("3D View Setting"),
                                                          QStringLiteral("3D View Setting")));
            m_page->resize(1200, 800);
            m_page->show();
        }
        emit g_broadcastSocket.signalsPageEnter(room, QString());
        return *m_page;
    }

private slots:
    void initTestCase()
    {
        m_folder = makeProjectFolder();
        QVERIFY(!m_folder.isEmpty());
    }

    void init() { buildProject(); }

    void tabs_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("lights and an air conditioner") << "1" << QStringList{"Lighting", "AC"}
                                                       << QList<int>{int(View3DEditorKind::Lighting)};
        QTest::newRow("floor heatings only") << "2" << QStringList{"Floor Heat"}
                                             << QList<int>{int(View3DEditorKind::FloorHeat)};
        // The sensors count without a security module.
        QTest::newRow("sensors without a module") << "3" << QStringList{"Security Zones"}
                                                  << QList<int>{int(View3DEditorKind::SecurityZones)};
        QTest::newRow("no device") << "4" << QStringList{} << QList<int>{};
        // The climate numbers split at 1, as on the room page: a stray number still
        // gets a tab (it got none when only 0..3 counted).
        QTest::newRow("climate number 4") << "5" << QStringList{"Floor Heat"}
                                          << QList<int>{int(View3DEditorKind::FloorHeat)};
        QTest::newRow("climate number -1") << "6" << QStringList{"AC"} << QList<int>{int(View3DEditorKind::AC)};
        QTest::newRow("climate number 1") << "7" << QStringList{"AC"} << QList<int>{int(View3DEditorKind::AC)};
        // Not a number: room 0, which no room has.
        QTest::newRow("room id no number") << "x1" << QStringList{} << QList<int>{};
    }
    // A tab per kind of device present, in table order; the first tab's
    // editor is shown, and with no tab neither the bar nor any editor.
    void tabs()
    {
        QFETCH(QString, room);
        QFETCH(QStringList, tabs);
        QFETCH(QList<int>, shown);
        // Another room first, on its second tab: the entry starts over on tab 0.
        PageSetting3DViewManagerEdit &page = enter(QStringLiteral("1"));
        page.tabs()->setCurrentTab(1);
        QCOMPARE(shownEditors(page), QList<int>{int(View3DEditorKind::AC)});
        enter(room);
        QCOMPARE(page.roomId(), room.toInt());
        QCOMPARE(tabTexts(page.tabs()), tabs);
        QCOMPARE(page.tabs()->isVisible(), !tabs.isEmpty());
        QCOMPARE(shownEditors(page), shown);
        QVERIFY(page.changeImageLabel()->isVisible());
    }

    // Switching tabs shows exactly the chosen kind's editor.
    void tabChange()
    {
        PageSetting3DViewManagerEdit &page = enter(QStringLiteral("1"));
        page.tabs()->setCurrentTab(1);
        QCOMPARE(shownEditors(page), QList<int>{int(View3DEditorKind::AC)});
        page.tabs()->setCurrentTab(0);
        QCOMPARE(shownEditors(page), QList<int>{int(View3DEditorKind::Lighting)});
        QCOMPARE(page.editors().at(0)->icons().size(), 1);
        QCOMPARE(page.editors().at(0)->pictureName(), QStringLiteral("3d_view_01"));
    }

    // An editor whose kind the entered room lacks is not reloaded: hidden, it
    // keeps the room it loaded last, while the kinds present load the new room.
    void absentKindKeepsItsRoom()
    {
        PageSetting3DViewManagerEdit &page = enter(QStringLiteral("2"));
        View3DIconEditor *lighting = page.editors().at(int(View3DEditorKind::Lighting));
        View3DIconEditor *floorHeat = page.editors().at(int(View3DEditorKind::FloorHeat));
        QCOMPARE(floorHeat->roomName(), QStringLiteral("Bath"));
        QCOMPARE(floorHeat->icons().size(), 2);

        enter(QStringLiteral("1"));
        QCOMPARE(lighting->roomName(), QStringLiteral("Hall"));
        QCOMPARE(lighting->pictureName(), QStringLiteral("3d_view_01"));
        QVERIFY(!floorHeat->isVisible());
        QCOMPARE(floorHeat->roomName(), QStringLiteral("Bath"));
        QCOMPARE(floorHeat->pictureName(), QStringLiteral("3d_view_02"));
        QCOMPARE(floorHeat->icons().size(), 2);

        // A room without any device reloads none of the four.
        enter(QStringLiteral("4"));
        QCOMPARE(lighting->roomName(), QStringLiteral("Hall"));
        QCOMPARE(lighting->icons().size(), 1);
        QCOMPARE(floorHeat->roomName(), QStringLiteral("Bath"));
        QCOMPARE(shownEditors(page), QList<int>{});
    }

    void builtInPicture_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("cancelStyle");
        QTest::addColumn<bool>("cancelPicker");
        QTest::addColumn<QString>("stored");
        QTest::newRow("picked") << "1" << false << false << "3d_view_06";
        // A room without any device still changes its picture.
        QTest::newRow("picked, room without devices") << "4" << false << false << "3d_view_06";
        QTest::newRow("style cancelled") << "1" << true << false << "3d_view_01";
        QTest::newRow("picker cancelled") << "1" << false << true << "3d_view_01";
    }
    // A press of any button on the edit icon asks for the style, then offers
    // the eight 3D view pictures; a pick reaches the editors and the row.
    void builtInPicture()
    {
        QFETCH(QString, room);
        QFETCH(bool, cancelStyle);
        QFETCH(bool, cancelPicker);
        QFETCH(QString, stored);
        PageSetting3DViewManagerEdit &page = enter(room);
        const QString before = storedPicture(room.toInt());
        const QStringList editorsBefore = editorPictures(page);
        int pickerKind = -1;
        whenModal<IconStyleDlg>([cancelStyle](IconStyleDlg *style) {
            style->iconStyle = 0;
            cancelStyle ? style->reject() : style->accept();
        });
        if (!cancelStyle) {
            whenModal<IconSelectDlg>([cancelPicker, &pickerKind](IconSelectDlg *picker) {
                pickerKind = picker->iconKind;
                picker->iconName = QStringLiteral("3d_view_06");
                cancelPicker ? picker->reject() : picker->accept();
            });
        }
        QTest::mousePress(page.changeImageLabel(), Qt::RightButton);
        if (!cancelStyle)
            QCOMPARE(pickerKind, 1);
        const bool picked = stored != QLatin1String("3d_view_01");
        QCOMPARE(storedPicture(room.toInt()), picked ? stored : before);
        QCOMPARE(editorPictures(page), picked ? four(stored) : editorsBefore);
    }

    // A file becomes photo_3dView_<room>.png in the project folder, a second
    // one replaces it under the same name; the editors show it at once.
    void importedPicture()
    {
        PageSetting3DViewManagerEdit &page = enter(QStringLiteral("2"));
        const QString target = m_folder + QStringLiteral("/photo_3dView_2.png");
        QFile::remove(target);
        QString file;
        page.setFileChooser([&file] { return file; });
        const auto choose = [&page] {
            whenModal<IconStyleDlg>([](IconStyleDlg *style) {
                style->iconStyle = 1;
                style->accept();
            });
            QTest::mousePress(page.changeImageLabel(), Qt::LeftButton);
        };

        file = solidPicture(QStringLiteral("red.jpg"), Qt::red);
        choose();
        QCOMPARE(QImage(target).pixelColor(8, 4).red() > 200, true);
        QCOMPARE(storedPicture(2), QStringLiteral("photo_3dView_2"));
        QCOMPARE(editorPictures(page), four("photo_3dView_2"));

        file = solidPicture(QStringLiteral("blue.bmp"), Qt::blue);
        choose();
        QCOMPARE(QImage(target).pixelColor(8, 4), QColor(Qt::blue));
        QCOMPARE(QDir(m_folder).entryList({QStringLiteral("photo_3dView_*")}), QStringList{"photo_3dView_2.png"});
        QCOMPARE(storedPicture(2), QStringLiteral("photo_3dView_2"));
        // The shown editor draws the new file.
        const QImage shot = page.editors().at(2)->grab().toImage();
        QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::blue));

        // No file chosen: nothing changes.
        file.clear();
        choose();
        QCOMPARE(QImage(target).pixelColor(8, 4), QColor(Qt::blue));
    }

    void importFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable file") << "unreadable" << "The picture cannot be read; the room keeps its picture";
        QTest::newRow("unwritable folder") << "unwritable" << "The picture cannot be stored; the room keeps its picture";
        QTest::newRow("project folder missing") << "no folder"
                                                << "Lose the dir named Home,please reboot the application!";
    }
    // A picture that cannot be read or written, or a project without its
    // folder, keeps the room's picture, file and row, and says so.
    void importFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        PageSetting3DViewManagerEdit &page = enter(QStringLiteral("1"));
        QString file = solidPicture(QStringLiteral("green.png"), Qt::green);
        const QString target = m_folder + QStringLiteral("/photo_3dView_1.png");
        QFile::remove(target);
        QString moved;
        if (failure == QLatin1String("unreadable")) {
            QFile text(QDir::temp().filePath(QStringLiteral("notes.png")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
            file = text.fileName();
        } else if (failure == QLatin1String("unwritable")) {
            // A folder in the file's place cannot be written over.
            QVERIFY(QDir().mkpath(target));
        } else {
            moved = m_folder + QStringLiteral(".away");
            QVERIFY(QDir().rename(m_folder, moved));
        }
        const QStringList editorsBefore = editorPictures(page);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        page.importPicture(file);
        if (!moved.isEmpty())
            QVERIFY(QDir().rename(moved, m_folder));
        QDir(target).removeRecursively();
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().first().toString(), message);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(storedPicture(1), QStringLiteral("3d_view_01"));
        QCOMPARE(editorPictures(page), editorsBefore);
    }
};

QTEST_MAIN(TestView3DSetting)
#include "tst_view3dsetting.moc"
