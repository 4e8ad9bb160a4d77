// The mood form against a project database: what Save writes (the mood's row,
// the snapshot of the ticked devices in their current state, the commands),
// that a failing Save changes nothing, the device checks, resuming from the
// command editor, the commands of a mood never saved going when the form is
// left, and a picture file that becomes the mood's only at Save.

#include "frame/manageritem.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "moods/pagesettingroommanagermoodsinformation.h"
#include "tests/moods/moodbench.h"
#include "tests/support/projectfolder.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

using namespace MoodBench;
using namespace TileBench;
using Page = PageSettingRoomManagerMoodsInformation;

namespace {

// Every row of a table as "a|b|c", in id order; the id itself left out.
QStringList rowsOf(const QString &table, const QString &columns)
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select %1 from %2 order by id").arg(columns, table), {});
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList moodRows()
{
    return rowsOf(QStringLiteral("tbl_mood"),
                  QStringLiteral("mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,floor_heat1_bool,"
                                 "floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id"));
}

QStringList lightRows()
{
    return rowsOf(QStringLiteral("tbl_mood_light_status"),
                  QStringLiteral("mood_id,light_id,light_type,light_remark,subnet_id,device_id,channel,"
                                 "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,"
                                 "original_type,room_id"));
}

QStringList climateRows()
{
    return rowsOf(QStringLiteral("tbl_mood_air_conditioner_status"),
                  QStringLiteral("mood_id,air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
                                 "channel,status,mode,speed,current_temperature,current_cool_temperature,"
                                 "current_heat_temperature,current_auto_temperature,current_dry_temperature,"
                                 "temperature_unit,original_type,room_id"));
}

QStringList commandRows()
{
    return rowsOf(QStringLiteral("tbl_mood_command"),
                  QStringLiteral("command_id,mood_id,subnet_id,device_id,command_type,prm1,prm2,prm3,prm4,room_id"));
}

// Room 1: a multi-channel light (three channel rows), a dimmer, two air conditioners and a floor heating.
bool furnishRoom()
{
    return g_cppSQLite3DB.execSql(QStringLiteral(
               "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
               "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,room_id) "
               "values(2,1,'Desk',1,20,4,'light_01_on','light_01_off',40,0,3,0,600,'V2',1),"
               "(1,2,'Strip',1,21,1,'light_02_on','light_02_off',10,0,0,1,601,'V1',1),"
               "(1,2,'Strip',1,21,2,'light_02_on','light_02_off',20,0,0,2,601,'V1',1),"
               "(1,2,'Strip',1,21,3,'light_02_on','light_02_off',30,0,0,3,601,'V1',1)"))
        && g_cppSQLite3DB.execSql(QStringLiteral(
               "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
               "channel,status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
               "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
               "room_temperature,room_temperature_type,original_type,version,room_id) values"
               "(0,0,'Hall AC',1,30,1,1,1,2,0,24,22,25,27,0,'f','h','l',23,0,700,'V3',1),"
               "(1,1,'Patch B',1,31,2,0,3,3,0,20,21,22,23,1,'f','h','l',23,0,0,'',1),"
               "(2,0,'Floor',1,40,1,1,0,0,28,0,0,0,0,0,'f','h','l',21,0,800,'',1)"));
}

} // namespace

class TestMoodForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Page> m_page;
    QString m_folder;

    // Entered as the room editor's Moods tab enters it, or as the command editor returns.
    void enter(const QString &moodRoom, const QString &reset)
    {
        emit g_broadcastSocket.signalsPageEnter(moodRoom, reset);
    }

    void tick(std::initializer_list<Page::Box> boxes)
    {
        for (Page::Box box : boxes)
            m_page->checkBox(box)->setChecked(true);
    }

    QList<bool> ticked() const
    {
        QList<bool> states;
        for (int box = 0; box < Page::BoxCount; ++box)
            states << m_page->checkBox(Page::Box(box))->isChecked();
        return states;
    }

private slots:
    void initTestCase()
    {
        m_folder = makeProjectFolder();
        QVERIFY(!m_folder.isEmpty());
        QVERIFY(freshDatabase());
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation,
                         [](const QString &text) { information().append(text); });
    }

    void init()
    {
        QVERIFY(freshDatabase());
        QVERIFY(emptyMoodTables());
        QVERIFY(furnishRoom());
        for (const QString &file : QDir(m_folder).entryList(QDir::Files))
            QFile::remove(m_folder + QLatin1Char('/') + file);
        m_page = std::make_unique<Page>(QStringLiteral("Moods Information"), QStringLiteral("Moods Information"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        information().clear();
    }

    void cleanup()
    {
        m_page.reset();
    }

    // A new mood with Light, AC 1 and AC 2 ticked: its row, every light row of the room (channel rows
    // included, version left out) and both air conditioners as they stand; then back to "Edit Room".
    void saveRows()
    {
        QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0"}, 3));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        QCOMPARE(m_page->moodId(), 3);
        QCOMPARE(m_page->commands().size(), 1);
        m_page->nameField()->setText(QStringLiteral("Evening"));
        tick({Page::Light, Page::AC1, Page::AC2});
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonSave_clicked();

        QCOMPARE(moodRows(), QStringList{"3|Evening|moods_1|1|1|1|0|0|0|0|1|1"});
        QCOMPARE(lightRows(), (QStringList{"3|1|2|Strip|1|21|1|light_02_on|light_02_off|10|0|0|1|601|1",
                                           "3|1|2|Strip|1|21|2|light_02_on|light_02_off|20|0|0|2|601|1",
                                           "3|1|2|Strip|1|21|3|light_02_on|light_02_off|30|0|0|3|601|1",
                                           "3|2|1|Desk|1|20|4|light_01_on|light_01_off|40|0|3|0|600|1"}));
        QCOMPARE(climateRows(), (QStringList{"3|0|0|Hall AC|1|30|1|1|1|2|0|24|22|25|27|0|700|1",
                                             "3|1|1|Patch B|1|31|2|0|3|3|0|20|21|22|23|1|0|1"}));
        QCOMPARE(commandRows(), QStringList{"1|3|1|60|89|1|100|0|0|1"});
        QCOMPARE(navigation.size(), 1);
        QCOMPARE(navigation.first(), (QVariantList{"Edit Room", "Edit Room", "1", "0"}));
        QVERIFY(information().isEmpty());
    }

    // Saved again after unticking AC 2: its row goes, and AC 1's row takes the unit's state of now.
    void untickAc2()
    {
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        tick({Page::AC1, Page::AC2});
        m_page->pushButtonSave_clicked();
        QCOMPARE(climateRows().size(), 2);

        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_air_conditioner set status=0,mode=4 where "
                                                      "air_conditioner_no=0")));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        QVERIFY(m_page->moodExists());
        QCOMPARE(ticked(), (QList<bool>{false, true, true, false, false}));
        m_page->checkBox(Page::AC2)->setChecked(false);
        m_page->pushButtonSave_clicked();
        QCOMPARE(moodRows(), QStringList{"3|Evening|moods_1|0|1|0|0|0|0|0|0|1"});
        QCOMPARE(climateRows(), QStringList{"3|0|0|Hall AC|1|30|1|0|4|2|0|24|22|25|27|0|700|1"});
    }

    // A statement that fails midway undoes the whole Save: the old row, snapshot and commands stay, the
    // picture chosen meanwhile does not become the mood's, the user is told and the form stays.
    void failingSaveKeepsTheOldMood()
    {
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        tick({Page::Light});
        m_page->pushButtonSave_clicked();
        const QStringList moods = moodRows();
        const QStringList lights = lightRows();

        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_light set brightness=99")));
        QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0"}, 3));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before insert on tbl_mood_command begin select raise(abort,'refused'); end")));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Night"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString file = QDir::temp().filePath(QStringLiteral("night.png"));
        QVERIFY(picture.save(file));
        m_page->takePictureFile(file);
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonSave_clicked();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop trigger refuse")));

        QCOMPARE(moodRows(), moods);
        QCOMPARE(lightRows(), lights);
        QCOMPARE(commandRows(), QStringList{"1|3|1|60|89|1|100|0|0|1"});
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/photo_Mood_3.png")));
        QCOMPARE(information(), QStringList{"The mood could not be saved; nothing was changed"});
        QCOMPARE(navigation.size(), 0);
        QCOMPARE(m_page->nameField()->text(), QStringLiteral("Night"));
    }

    void incompleteContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QString>("row");
        QTest::newRow("no name") << "" << true << true << "";
        QTest::newRow("nothing ticked, no command") << "Evening" << false << false << "";
        // A command alone is a mood: every device flag 0, diy_bool 1.
        QTest::newRow("a command alone") << "Evening" << false << true << "3|Evening|moods_1|0|0|0|0|0|0|0|1|1";
    }

    void incompleteContent()
    {
        QFETCH(QString, name);
        QFETCH(bool, ticked);
        QFETCH(bool, command);
        QFETCH(QString, row);
        if (command)
            QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0"}, 3));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(name);
        if (ticked)
            tick({Page::Light});
        m_page->pushButtonSave_clicked();
        QCOMPARE(moodRows(), row.isEmpty() ? QStringList() : QStringList{row});
        QCOMPARE(information(), row.isEmpty() ? QStringList{"Please input the complete content!"} : QStringList());
    }

    void deviceChecks_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("message");
        QTest::newRow("Light") << int(Page::Light) << "delete from tbl_light" << "Please add light";
        QTest::newRow("AC 1") << int(Page::AC1) << "delete from tbl_air_conditioner where air_conditioner_no=0"
                              << "Please add ac 1";
        QTest::newRow("AC 2") << int(Page::AC2) << "delete from tbl_air_conditioner where air_conditioner_no=1"
                              << "Please add ac 2";
        QTest::newRow("Floor Heat 1") << int(Page::FloorHeat1) << "delete from tbl_air_conditioner where "
                                                                 "air_conditioner_no=2"
                                      << "Please add floor heat 1";
        QTest::newRow("Floor Heat 2") << int(Page::FloorHeat2) << "" << "Please add floor heat 2";
    }

    // Ticking a device the room lacks, by its box or its icon, says so and leaves the box clear; a stored
    // mood whose device has gone opens with that box clear and the same message.
    void deviceChecks()
    {
        QFETCH(int, box);
        QFETCH(QString, remove);
        QFETCH(QString, message);
        const auto b = Page::Box(box);
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        m_page->checkBox(b)->setChecked(true);
        if (remove.isEmpty()) {
            QCOMPARE(information(), QStringList{message});
            QVERIFY(!m_page->checkBox(b)->isChecked());
            return;
        }
        QVERIFY(information().isEmpty());
        m_page->pushButtonSave_clicked();

        QVERIFY(g_cppSQLite3DB.execSql(remove));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        QCOMPARE(information(), QStringList{message});
        QVERIFY(!m_page->checkBox(b)->isChecked());
        information().clear();
        QTest::mouseClick(m_page->iconLabel(b), Qt::LeftButton);
        QCOMPARE(information(), QStringList{message});
        QVERIFY(!m_page->checkBox(b)->isChecked());
    }

    // An icon flips its box.
    void iconFlipsItsBox()
    {
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        QTest::mouseClick(m_page->iconLabel(Page::AC1), Qt::LeftButton);
        QVERIFY(m_page->checkBox(Page::AC1)->isChecked());
        QTest::mouseClick(m_page->iconLabel(Page::AC1), Qt::LeftButton);
        QVERIFY(!m_page->checkBox(Page::AC1)->isChecked());
    }

    // Back from the command editor ("0"): what was typed and ticked stays, the commands are read anew.
    void resumeFromTheCommandEditor()
    {
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Typed"));
        tick({Page::AC1});
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonExtraDiyCommand_clicked();
        QCOMPARE(navigation.value(0), (QVariantList{"Diy Command", "Diy Command", "3", "1"}));
        QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0", "2,1,60,89,2,0,0,0"}, 3));
        enter(QStringLiteral("3-1"), QStringLiteral("0"));
        QCOMPARE(m_page->nameField()->text(), QStringLiteral("Typed"));
        QCOMPARE(ticked(), (QList<bool>{false, true, false, false, false}));
        QCOMPARE(m_page->commands().size(), 2);
    }

    // Leaving a mood never saved drops the commands the editor stored for it; a saved mood keeps its
    // own; either way the form then holds no mood.
    void leavingDropsDrafts()
    {
        QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0"}, 3));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        emit g_broadcastSocket.signalsPageRemoveMoodsInformation();
        QVERIFY(commandRows().isEmpty());
        QCOMPARE(m_page->moodId(), 0);

        QVERIFY(insertMoodCommands({"1,1,60,89,1,100,0,0"}, 3));
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        m_page->pushButtonSave_clicked();
        emit g_broadcastSocket.signalsPageRemoveMoodsInformation();
        QCOMPARE(commandRows(), QStringList{"1|3|1|60|89|1|100|0|0|1"});
    }

    // A picture file is shown at once as a draft and becomes the mood's picture at Save; an unreadable
    // file keeps the picture the tile had; leaving unsaved drops the draft.
    void pictureFile()
    {
        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        tick({Page::Light});
        m_page->pictureTile()->setIconName(QStringLiteral("moods_7"));
        const QString broken = QDir::temp().filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        m_page->takePictureFile(broken);
        QCOMPARE(m_page->pictureTile()->iconName(), QStringLiteral("moods_7"));
        QCOMPARE(information(), QStringList{"The picture cannot be read; the mood keeps its picture"});

        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString good = QDir::temp().filePath(QStringLiteral("blue.bmp"));
        QVERIFY(picture.save(good));
        m_page->takePictureFile(good);
        QCOMPARE(m_page->pictureTile()->iconName(), m_page->draftPictureName());
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/photo_Mood_3.png")));
        m_page->pushButtonSave_clicked();
        QCOMPARE(moodRows().value(0).section(QLatin1Char('|'), 2, 2), QStringLiteral("photo_Mood_3"));
        QCOMPARE(QImage(m_folder + QStringLiteral("/photo_Mood_3.png")).pixel(0, 0), QColor(Qt::blue).rgb());
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"photo_Mood_3.png"});

        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        QCOMPARE(m_page->pictureTile()->iconName(), QStringLiteral("photo_Mood_3"));
        m_page->takePictureFile(good);
        emit g_broadcastSocket.signalsPageRemoveMoodsInformation();
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"photo_Mood_3.png"});
    }

    void draftNotMoved_data()
    {
        QTest::addColumn<bool>("ownPicture");
        // The fault: the old file was deleted before the new one was in place.
        QTest::newRow("over the mood's own picture file") << true;
        // The row must not come to name a file that was never stored.
        QTest::newRow("over a built-in picture") << false;
    }
    // A draft that cannot be moved into place at Save saves nothing: the row,
    // the old picture file and the form stay, and the message says so.
    void draftNotMoved()
    {
        QFETCH(bool, ownPicture);
        const QString target = m_folder + QStringLiteral("/photo_Mood_3.png");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString red = QDir::temp().filePath(QStringLiteral("red.png"));
        QVERIFY(picture.save(red));
        picture.fill(Qt::blue);
        const QString blue = QDir::temp().filePath(QStringLiteral("blue.png"));
        QVERIFY(picture.save(blue));

        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Evening"));
        tick({Page::Light});
        if (ownPicture)
            m_page->takePictureFile(red);
        else
            m_page->pictureTile()->setIconName(QStringLiteral("moods_7"));
        m_page->pushButtonSave_clicked();
        const QStringList moods = moodRows();
        QCOMPARE(moods.value(0).section(QLatin1Char('|'), 2, 2),
                 ownPicture ? QStringLiteral("photo_Mood_3") : QStringLiteral("moods_7"));

        enter(QStringLiteral("3-1"), QStringLiteral("1"));
        m_page->nameField()->setText(QStringLiteral("Night"));
        m_page->takePictureFile(blue);
        QVERIFY(QFile::remove(m_folder + QLatin1Char('/') + m_page->draftPictureName() + QStringLiteral(".png")));
        information().clear();
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonSave_clicked();

        QCOMPARE(information(), QStringList{"The picture cannot be stored; nothing was saved, please choose the "
                                            "picture again"});
        QCOMPARE(navigation.size(), 0);
        QCOMPARE(moodRows(), moods);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files),
                 ownPicture ? QStringList{"photo_Mood_3.png"} : QStringList{});
        if (ownPicture)
            QCOMPARE(QImage(target).pixel(0, 0), QColor(Qt::red).rgb());
        QCOMPARE(m_page->nameField()->text(), QStringLiteral("Night"));
    }
};

QTEST_MAIN(TestMoodForm)
#include "tst_moodform.moc"
