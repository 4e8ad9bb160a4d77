// The icon placement editors: which devices each kind lists and with which
// image, the position rows they make, which icon a press takes, where a drop
// lands and what is stored, and what is painted where.

#include "core/fixedtext.h"
#include "core/globals.h"
#include "frame/view3dlook.h"
#include "settings/system/view3diconeditor.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"
#include "tests/support/projectfolder.h"

#include <QImage>
#include <QMouseEvent>
#include <QtTest>

Q_DECLARE_METATYPE(View3DEditorKind)

namespace {

constexpr int kRoom = 5;

void exec(const QString &sql)
{
    QVERIFY2(g_cppSQLite3DB.execSql(sql), qPrintable(sql));
}

// Room 5 "Hall" with two lights (the second a colour light on four channel
// rows), two air conditioners, two floor heatings and two sensors, none
// placed yet; room 6 has a light of its own.
void buildRoom()
{
    QVERIFY(openFreshProjectDatabase());
    exec(QStringLiteral(
        "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(5,1,1,'Hall','room_1'),"
        "(6,1,1,'Den','room_1')"));
    exec(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_03',5)"));
    exec(QStringLiteral(
        "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,room_id,"
        "icon_name_of_light_on,icon_name_of_light_off) values"
        "(4,1,'Desk',1,20,1,0,0,5,'light_04_on','light_04_off'),"
        "(2,2,'Strip',1,21,1,0,1,5,'light_02_on.png','light_02_off'),"
        "(2,2,'Strip',1,21,2,0,2,5,'light_02_on.png','light_02_off'),"
        "(2,2,'Strip',1,21,3,0,3,5,'light_02_on.png','light_02_off'),"
        "(2,2,'Strip',1,21,4,0,4,5,'light_02_on.png','light_02_off'),"
        "(1,0,'Hood',1,22,1,0,0,6,'light_01_on','light_01_off')"));
    exec(QStringLiteral(
        "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,channel,"
        "room_id) values(1,0,'Upstairs AC',1,30,1,5),(0,0,'Hall AC',1,31,1,5),(3,0,'Bath floor',1,32,1,5),"
        "(2,0,'Hall floor',1,33,1,5)"));
    exec(QStringLiteral(
        "insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,channel,condition,"
        "room_id) values(7,1,'Window','sensor_05',1,60,2,0,5),(3,1,'Front door','sensor_02',1,60,1,0,5)"));
}

QString rows(const char *table)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select * from %1 order by 2, room_id").arg(QLatin1String(table)));
    QStringList result;
    while (query.next()) {
        // Column 0 is the row id.
        result << QStringLiteral("%1:%2,%3@%4")
                      .arg(query.value(1).toInt())
                      .arg(query.value(2).toInt())
                      .arg(query.value(3).toInt())
                      .arg(query.value(4).toInt());
    }
    return result.join(QLatin1Char(' '));
}

void mouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPointF &at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget *w, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, button, button, at);
}

void move(QWidget *w, const QPoint &at)
{
    mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
}

void release(QWidget *w, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

QStringList corners(const View3DIconEditor &editor)
{
    QStringList result;
    for (const PlacedIcon &icon : editor.icons())
        result << QStringLiteral("%1:%2,%3").arg(icon.deviceKey).arg(icon.x).arg(icon.y);
    return result;
}

// A 1000 x 600 lighting editor on room 5.
struct LightingEditor
{
    View3DIconEditor editor{View3DEditorKind::Lighting};
    LightingEditor()
    {
        editor.resize(1000, 600);
        editor.loadRoomView(kRoom);
    }
};

} // namespace

class TestView3DIconEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!makeProjectFolder().isEmpty()); }

    void init() { buildRoom(); }

    void members_data()
    {
        QTest::addColumn<View3DEditorKind>("kind");
        QTest::addColumn<QStringList>("icons");  // key:name:image, in list order
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("madeRows");
        // A colour light on four channel rows is one icon; a name with ".png" gets none more.
        QTest::newRow("lighting")
            << View3DEditorKind::Lighting
            << QStringList{"2:Strip::/myImages/png/light/light_02_on.png", "4:Desk::/myImages/png/light/light_04_on.png"}
            << "tbl_3d_view_light" << "2:0,0@5 4:0,0@5";
        QTest::newRow("air conditioners")
            << View3DEditorKind::AC
            << QStringList{"0:Hall AC::/myImages/png/edit_room/icon-room-ac.png",
                           "1:Upstairs AC::/myImages/png/edit_room/icon-room-ac.png"}
            << "tbl_3d_air_conditioner" << "0:0,0@5 1:0,0@5";
        QTest::newRow("floor heatings")
            << View3DEditorKind::FloorHeat
            << QStringList{"2:Hall floor::/myImages/png/edit_room/icon-room-floorheat.png",
                           "3:Bath floor::/myImages/png/edit_room/icon-room-floorheat.png"}
            << "tbl_3d_air_conditioner" << "2:0,0@5 3:0,0@5";
        QTest::newRow("security zones")
            << View3DEditorKind::SecurityZones
            << QStringList{"3:Front door::/myImages/png/sensor/green/sensor_02.png",
                           "7:Window::/myImages/png/sensor/green/sensor_05.png"}
            << "tbl_3d_view_sensor" << "3:0,0@5 7:0,0@5";
    }
    // Each kind lists its own devices in key order with its image; a device
    // without a position row gets one at (0, 0), once, however often it loads.
    void members()
    {
        QFETCH(View3DEditorKind, kind);
        QFETCH(QStringList, icons);
        QFETCH(QString, table);
        QFETCH(QString, madeRows);
        View3DIconEditor editor(kind);
        editor.loadRoomView(kRoom);
        editor.loadRoomView(kRoom);
        QStringList listed;
        for (const PlacedIcon &icon : editor.icons()) {
            listed << QStringLiteral("%1:%2:%3").arg(icon.deviceKey).arg(fieldText(icon.name),
                                                                         editor.iconImagePath(icon));
            QVERIFY(!QImage(editor.iconImagePath(icon)).isNull());
            QCOMPARE(icon.roomId, kRoom);
            QCOMPARE(QPoint(icon.x, icon.y), QPoint(0, 0));
        }
        QCOMPARE(listed, icons);
        QCOMPARE(rows(qPrintable(table)), madeRows);
        QCOMPARE(editor.pictureName(), QStringLiteral("3d_view_03"));
        QCOMPARE(editor.roomName(), QStringLiteral("Hall"));
    }

    // A stored spot is where the icon stands; a new room replaces every icon.
    void storedCornersAndReload()
    {
        exec(QStringLiteral("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(4,300,200,5),(4,9,9,6)"));
        View3DIconEditor editor(View3DEditorKind::Lighting);
        editor.loadRoomView(kRoom);
        QCOMPARE(corners(editor), (QStringList{"2:0,0", "4:300,200"}));
        editor.loadRoomView(6);
        QCOMPARE(corners(editor), QStringList{"1:0,0"});
        QCOMPARE(editor.roomName(), QStringLiteral("Den"));
        // Room 6 has no picture row: no picture rather than the Hall's.
        QCOMPARE(editor.pictureName(), QString());
        editor.setPicture(QStringLiteral("3d_view_07"));
        QCOMPARE(editor.pictureName(), QStringLiteral("3d_view_07"));
    }

    // A lookup that fails adds no row: otherwise each load would add another.
    void failedLookupAddsNoRow()
    {
        exec(QStringLiteral("alter table tbl_3d_view_light rename to light_spots"));
        exec(QStringLiteral("insert into light_spots(light_id,xp1,yp1,room_id) values(4,300,200,5)"));
        // Reading xp1 of a row overflows, so the lookup fails while inserts still land in light_spots.
        exec(QStringLiteral("create view tbl_3d_view_light as select light_id, abs(-9223372036854775807-1) as xp1, "
                            "yp1, room_id from light_spots"));
        exec(QStringLiteral("create trigger spot_insert instead of insert on tbl_3d_view_light begin insert into "
                            "light_spots(light_id,xp1,yp1,room_id) values(new.light_id,new.xp1,new.yp1,new.room_id); "
                            "end"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        View3DIconEditor editor(View3DEditorKind::Lighting);
        editor.loadRoomView(kRoom);
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from light_spots where light_id = 4"), {},
                            QStringLiteral("n")),
                 1);
        // The light without any row still gets its one.
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from light_spots where light_id = 2"), {},
                            QStringLiteral("n")),
                 1);
    }

    void drop_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("right edge") << QSize(1000, 600) << QPoint(990, 300) << QPoint(919, 260);
        QTest::newRow("top left") << QSize(1000, 600) << QPoint(30, 20) << QPoint(0, 0);
        QTest::newRow("one short of the far corner") << QSize(1000, 600) << QPoint(959, 559) << QPoint(919, 519);
        QTest::newRow("far corner") << QSize(1000, 600) << QPoint(960, 560) << QPoint(919, 519);
        QTest::newRow("held by its centre") << QSize(1000, 600) << QPoint(500, 300) << QPoint(460, 260);
        QTest::newRow("outside the editor") << QSize(1000, 600) << QPoint(-50, 700) << QPoint(0, 519);
        // An editor smaller than an icon keeps corners at 0, never below.
        QTest::newRow("editor smaller than an icon") << QSize(60, 50) << QPoint(50, 40) << QPoint(0, 0);
    }
    // A left drag from the icon's square stores the corner of the release;
    // the moves before it only repaint.
    void drop()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QFETCH(QPoint, corner);
        QCOMPARE(view3DDropCorner(at, size), corner);

        exec(QStringLiteral("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(4,300,200,5)"));
        View3DIconEditor editor(View3DEditorKind::Lighting);
        editor.resize(size);
        editor.loadRoomView(kRoom);
        const QString before = rows("tbl_3d_view_light");
        // The square's far corner, border included.
        press(&editor, QPoint(379, 279));
        QVERIFY(editor.icons().at(1).selected);
        move(&editor, QPoint(10, 10));
        move(&editor, at);
        const QString dropped = QStringLiteral("4:%1,%2").arg(corner.x()).arg(corner.y());
        QCOMPARE(corners(editor).at(1), dropped);
        QCOMPARE(rows("tbl_3d_view_light"), before);
        release(&editor, at);
        QVERIFY(!editor.icons().at(1).selected);
        QCOMPARE(corners(editor), (QStringList{"2:0,0", dropped}));
        QCOMPARE(rows("tbl_3d_view_light"), QStringLiteral("2:0,0@5 4:%1,%2@5").arg(corner.x()).arg(corner.y()));
    }

    void pick_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("picked");  // -1: none
        // Both new lights stand at (0, 0): the first in list order, drawn underneath, is taken.
        QTest::newRow("two icons on one spot") << int(Qt::LeftButton) << QPoint(40, 40) << 0;
        QTest::newRow("right button") << int(Qt::RightButton) << QPoint(40, 40) << -1;
        QTest::newRow("outside every icon") << int(Qt::LeftButton) << QPoint(80, 80) << -1;
    }
    // Only a left press on a square takes an icon, and only the first; a
    // release of any button ends the drag.
    void pick()
    {
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(int, picked);
        LightingEditor fixture;
        View3DIconEditor &editor = fixture.editor;
        press(&editor, at, Qt::MouseButton(button));
        for (int i = 0; i < editor.icons().size(); ++i)
            QCOMPARE(editor.icons().at(i).selected, i == picked);
        move(&editor, QPoint(600, 400));
        release(&editor, QPoint(600, 400), Qt::RightButton);
        QStringList expected{"2:0,0", "4:0,0"};
        if (picked >= 0)
            expected[picked] = QStringLiteral("%1:560,360").arg(picked == 0 ? 2 : 4);
        QCOMPARE(corners(editor), expected);
        QCOMPARE(rows("tbl_3d_view_light"), expected.join(QStringLiteral("@5 ")) + QStringLiteral("@5"));
        for (const PlacedIcon &icon : editor.icons())
            QVERIFY(!icon.selected);
    }

    // The picture fills the area less a 10-pixel margin, stretched; each icon
    // is a disc at its corner; a photo whose file is missing leaves the icons alone.
    void paint()
    {
        QImage green(40, 30, QImage::Format_RGB32);
        green.fill(QColor(0, 200, 0));
        const QString photo = makeProjectFolder() + QStringLiteral("/photo_3dView_5.png");
        QVERIFY(green.save(photo));
        exec(QStringLiteral("update tbl_3d_view_manager set icon_name='photo_3dView_5' where room_id=5"));
        exec(QStringLiteral("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(4,500,300,5),(2,700,100,5)"));
        LightingEditor fixture;
        View3DIconEditor &editor = fixture.editor;
        const QColor background(38, 52, 64);
        const QColor disc(31, 41, 51);
        QImage shot = editor.grab().toImage();
        QCOMPARE(shot.pixelColor(9, 300), background);
        QCOMPARE(shot.pixelColor(10, 300), QColor(0, 200, 0));
        QCOMPARE(shot.pixelColor(989, 589), QColor(0, 200, 0));
        QCOMPARE(shot.pixelColor(990, 589), background);
        QCOMPARE(shot.pixelColor(989, 590), background);
        // The discs' left edges, away from their images and names.
        QCOMPARE(shot.pixelColor(505, 340), disc);
        QCOMPARE(shot.pixelColor(705, 140), disc);

        QVERIFY(QFile::remove(photo));
        shot = editor.grab().toImage();
        QCOMPARE(shot.pixelColor(10, 300), background);
        QCOMPARE(shot.pixelColor(505, 340), disc);
    }
};

QTEST_MAIN(TestView3DIconEditor)
#include "tst_view3diconeditor.moc"
