/*
 * Checks how the light form turns its fields into tbl_light rows and back, for the kinds of light
 * its combo offers. A light is one row, or for RGB one row per colour channel, sharing light_id
 * and numbered by rgb. One page serves the whole run while the database is renewed for each test,
 * so a test first puts its rows in the table and then enters the light, which reloads the fields.
 * After that it picks a kind, fills fields, starts a watch and presses save, then compares rows,
 * message and navigation.
 */
#include "frame/iconselectdlg.h"
#include "frame/manageritem.h"
#include "material/qtmaterialflatbutton.h"
#include "settings/rooms/pagesettingroommanagerlightinginformation.h"
#include "storage/lightformrows.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/modaldialog.h"

using namespace FormFixture;

namespace {

// The second sort key, rgb, puts the channel rows of one light in order 1 to 4; light_id alone
// would leave their order open.
const QString kRows = QStringLiteral(
    "select light_id,light_type,light_remark,subnet_id,device_id,channel,icon_name_of_light_on,"
    "icon_name_of_light_off,us_id,rgb,room_id from tbl_light order by light_id,rgb");
// Columns the form has no field for. They are read separately to see whether a save carries them
// over or resets them.
const QString kReported = QStringLiteral("select rgb,brightness,original_type,version from tbl_light order by rgb");

// Light 3 of room 5 as the light tiles left it: an RGB light on 1/40 channels 1 to 4.
const QString kStoredRgb = QStringLiteral(
    "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,icon_name_of_light_on,"
    "icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,room_id) values"
    "(3,2,'Strip',1,40,1,'light_05_on','light_05_off',80,0,0,1,612,'V2.0',5),"
    "(3,2,'Strip',1,40,2,'light_05_on','light_05_off',70,0,0,2,612,'V2.0',5),"
    "(3,2,'Strip',1,40,3,'light_05_on','light_05_off',60,0,0,3,612,'V2.0',5),"
    "(3,2,'Strip',1,40,4,'light_05_on','light_05_off',50,0,0,4,612,'V2.0',5)");

} // namespace

class TestLightInformation : public QObject
{
    Q_OBJECT

private:
    PageSettingRoomManagerLightingInformation *m_page = nullptr;

    QComboBox *type() { return m_page->findChild<QComboBox *>(QStringLiteral("type")); }
    // A text the combo lacks makes findText return -1, which clears the selection instead of
    // failing, so kind has to match an entry's text exactly.
    void pick(const QString &kind) { type()->setCurrentIndex(type()->findText(kind)); }
    void pressSave() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

private slots:
    // The project is set up before the page is built. The page then stays alive until
    // cleanupTestCase, so its widgets keep their texts from one test to the next until enter
    // reloads them.
    void initTestCase()
    {
        QVERIFY(setUpProject());
        m_page = new PageSettingRoomManagerLightingInformation(QStringLiteral("Light Information"),
                                                               QStringLiteral("Light Information"));
        m_page->show();
    }
    void cleanupTestCase() { delete m_page; }
    void init() { QVERIFY(openFreshProjectDatabase()); }

    // Fields are name=value pairs split by semicolons. The base strings end in a semicolon so that
    // a case can append a pair, and the later pair wins: row1 + "channel1=0" first holds 2, then
    // 0. Empty rows mean that the save is refused. The tail gives both icon names, us_id, rgb and
    // room_id.
    void save_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("rows");
        const QString row1 = QStringLiteral("name=Desk;subnet1=1;device1=40;channel1=2;");
        const QString rgb = row1 + "subnet2=1;device2=40;channel2=3;subnet3=1;device3=41;channel3=1;";
        const QString incomplete = QStringLiteral("Please input the complete content!");
        const QString tail = QStringLiteral("light_01_on|light_01_off|0|0|5");
        // The second value of a result is light_type: On/Off is 0, Adjust 1, RGB 2, HSB RGB 6,
        // Scene 7 and Dali DT8 8. It is not the position in the combo that counts but this stored
        // number.
        QTest::newRow("on/off") << "On/Off" << row1 << "" << "7|0|Desk|1|40|2|" + tail;
        QTest::newRow("dimmer") << "Adjust" << row1 << "" << "7|1|Desk|1|40|2|" + tail;
        QTest::newRow("HSB") << "HSB RGB" << row1 << "" << "7|6|Desk|1|40|2|" + tail;
        QTest::newRow("Dali DT8") << "Dali DT8" << row1 << "" << "7|8|Desk|1|40|2|" + tail;
        QTest::newRow("spaces are a name") << "On/Off" << row1 + "name=  " << "" << "7|0|  |1|40|2|" + tail;
        QTest::newRow("no name") << "On/Off" << row1 + "name=" << incomplete << "";
        QTest::newRow("channel 0") << "Adjust" << row1 + "channel1=0" << incomplete << "";
        // A minus slipped past the keyboard reads as no address, never as 255.
        QTest::newRow("minus device") << "Adjust" << row1 + "device1=-1" << incomplete << "";
        // Area goes to channel, Scene to us_id; the hidden Channel NO is not needed.
        QTest::newRow("scene") << "Scene" << row1 + "channel1=;area=3;scene=12" << ""
                               << "7|7|Desk|1|40|3|light_01_on|light_01_off|12|0|5";
        // Channel 2 is still filled in from row1, but it must not stand in for the missing area.
        QTest::newRow("scene without area") << "Scene" << row1 + "scene=12" << incomplete << "";
        // Each field row becomes a table row of light 7. Type, name and icons repeat, while the
        // address comes from the field row and rgb from its number, 1 to 3.
        QTest::newRow("RGB, three rows") << "RGB" << rgb << ""
                                         << "7|2|Desk|1|40|2|light_01_on|light_01_off|0|1|5\n"
                                            "7|2|Desk|1|40|3|light_01_on|light_01_off|0|2|5\n"
                                            "7|2|Desk|1|41|1|light_01_on|light_01_off|0|3|5";
        QTest::newRow("RGB, four rows") << "RGB" << rgb + "subnet4=1;device4=41;channel4=2" << ""
                                        << "7|2|Desk|1|40|2|light_01_on|light_01_off|0|1|5\n"
                                           "7|2|Desk|1|40|3|light_01_on|light_01_off|0|2|5\n"
                                           "7|2|Desk|1|41|1|light_01_on|light_01_off|0|3|5\n"
                                           "7|2|Desk|1|41|2|light_01_on|light_01_off|0|4|5";
        // An incomplete white row is left out without a word.
        QTest::newRow("RGB, row 4 incomplete") << "RGB" << rgb + "subnet4=1;channel4=2" << ""
                                               << "7|2|Desk|1|40|2|light_01_on|light_01_off|0|1|5\n"
                                                  "7|2|Desk|1|40|3|light_01_on|light_01_off|0|2|5\n"
                                                  "7|2|Desk|1|41|1|light_01_on|light_01_off|0|3|5";
        // Rows 1 to 3 are required for RGB, so one empty device refuses the whole light; only row
        // 4 may be left out.
        QTest::newRow("RGB, row 3 device empty") << "RGB" << rgb + "device3=" << incomplete << "";
        // Rows of a kind not shown are not used by another kind.
        QTest::newRow("hidden RGB rows") << "On/Off" << rgb << "" << "7|0|Desk|1|40|2|" + tail;
    }
    // Field texts of new light 7 in room 5 give a message or exactly these rows.
    void save()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fields);
        QFETCH(QString, said);
        QFETCH(QString, rows);
        enter(QStringLiteral("7"), QStringLiteral("5"));
        pick(kind);
        fill(m_page, fields);
        // Started after the fields are filled, so it records just what the save itself causes.
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), said);
        // The local variable rows hides the fixture's function of that name, hence the qualifier.
        QCOMPARE(FormFixture::rows(kRows), rows);
        QCOMPARE(watch.wentTo(), rows.isEmpty() ? QString() : QStringLiteral("Edit Room|Edit Room|5|0"));
    }

    // Light 3 starts with brightness 80, 70, 60 and 50 on its four channels, so a value carried to
    // the wrong row would show. Moving channel 2 to 7 resets that row from 70, 612, V2.0 to 0, 0
    // and empty. Changing to On/Off resets the row too, although its address stays 1/40/1, because
    // its rgb goes from 1 to 0.
    void edit_data()
    {
        QTest::addColumn<QString>("kind");  // empty: the kind stays
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("rows");      // light_type,channel,rgb of each row
        QTest::addColumn<QString>("reported");  // rgb,brightness,original_type,version of each row
        QTest::newRow("renamed keeps what the devices reported")
            << "" << "name=Strip 2" << "2|1|1\n2|2|2\n2|3|3\n2|4|4"
            << "1|80|612|V2.0\n2|70|612|V2.0\n3|60|612|V2.0\n4|50|612|V2.0";
        // Only the moved channel starts again.
        QTest::newRow("one channel moved") << "" << "channel2=7" << "2|1|1\n2|7|2\n2|3|3\n2|4|4"
                                           << "1|80|612|V2.0\n2|0|0|\n3|60|612|V2.0\n4|50|612|V2.0";
        // An emptied device makes row 4 incomplete, so it is not written again and its old row has
        // to disappear.
        QTest::newRow("white row dropped") << "" << "device4=" << "2|1|1\n2|2|2\n2|3|3"
                                           << "1|80|612|V2.0\n2|70|612|V2.0\n3|60|612|V2.0";
        // Its channel rows go; the one left is another kind's row.
        QTest::newRow("RGB to On/Off") << "On/Off" << "" << "0|1|0" << "0|0|0|";
    }
    // Saving an existing light replaces its rows; what a row's device reported stays with that device.
    void edit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fields);
        QFETCH(QString, rows);
        QFETCH(QString, reported);
        QVERIFY(run(kStoredRgb));
        enter(QStringLiteral("3"), QStringLiteral("5"));
        // An empty kind is not passed to pick, which would look for an empty text; the kind loaded
        // by enter stays selected.
        if (!kind.isEmpty())
            pick(kind);
        fill(m_page, fields);
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), QString());
        QCOMPARE(FormFixture::rows(QStringLiteral("select light_type,channel,rgb from tbl_light order by rgb")), rows);
        QCOMPARE(FormFixture::rows(kReported), reported);
    }

    // Stored rows are placed by their rgb number, not by their count: rgb 1, 2 and 4 fill field
    // rows 1, 2 and 4. Name and icon come from the rgb 1 row, as the others hold empty texts. The
    // edits list names the fields the kind should show.
    void entry_data()
    {
        QTest::addColumn<QString>("stored");  // light 3 of room 5
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");  // name|icon|row 1|row 2|row 3|row 4|area|scene
        QTest::addColumn<QStringList>("edits");
        const QStringList oneRow{"name", "subnet1", "device1", "channel1"};
        QTest::newRow("new") << "" << "On/Off" << "|light_01_on|,,|,,|,,|,,||" << oneRow;
        // A missing channel row stays empty.
        QTest::newRow("RGB without row 3")
            << "(3,2,'Strip',1,40,1,'light_05_on',1,5),(3,2,'',1,40,2,'',2,5),(3,2,'',1,41,6,'',4,5)" << "RGB"
            << "Strip|light_05_on|1,40,1|1,40,2|,,|1,41,6||"
            << QStringList{"name", "subnet1", "device1", "channel1", "subnet2", "device2", "channel2",
                           "subnet3", "device3", "channel3", "subnet4", "device4", "channel4"};
        // The stored channel 3 appears as the area, and the channel of row 1 stays empty. The
        // insert sets no us_id, and the scene reads 0.
        QTest::newRow("scene") << "(3,7,'Mood',1,40,3,'light_09_on',0,5)" << "Scene"
                               << "Mood|light_09_on|1,40,|,,|,,|,,|3|0"
                               << QStringList{"name", "subnet1", "device1", "area", "scene"};
        // Kinds without device traffic are shown as On/Off.
        QTest::newRow("kind 4") << "(3,4,'Plug',1,40,2,'light_02_on',0,5)" << "On/Off"
                                << "Plug|light_02_on|1,40,2|,,|,,|,,||" << oneRow;
        // A stored channel 0 is shown as it is, though saving it would be refused.
        QTest::newRow("channel 0") << "(3,1,'Desk',1,40,0,'light_02_on',0,5)" << "Adjust"
                                   << "Desk|light_02_on|1,40,0|,,|,,|,,||" << oneRow;
        // With only an rgb 2 row there is no main row to load from, so the form looks like that of
        // a new light.
        QTest::newRow("channel row only") << "(3,2,'',1,40,2,'',2,5)" << "On/Off" << "|light_01_on|,,|,,|,,|,,||"
                                          << oneRow;
    }
    // Stored rows become the fields; nothing of an earlier visit stays.
    void entry()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QStringList, edits);
        if (!stored.isEmpty())
            QVERIFY(run(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,"
                                       "channel,icon_name_of_light_on,rgb,room_id) values%1")
                            .arg(stored)));
        // Unknown light 9 is used to dirty the page: RGB is picked and fields of several kinds are
        // filled. Entering light 3 afterwards must leave none of these texts, even in fields its
        // kind hides.
        enter(QStringLiteral("9"), QStringLiteral("5"));
        pick(QStringLiteral("RGB"));
        fill(m_page, QStringLiteral("name=old;subnet1=9;device3=9;channel4=9;area=9"));
        enter(QStringLiteral("3"), QStringLiteral("5"));
        QCOMPARE(type()->currentText(), kind);
        QStringList texts{text(m_page, "name"), m_page->iconTile()->iconName()};
        for (int row = 1; row <= 4; ++row)
            texts << QStringList({text(m_page, QStringLiteral("subnet%1").arg(row)),
                                  text(m_page, QStringLiteral("device%1").arg(row)),
                                  text(m_page, QStringLiteral("channel%1").arg(row))})
                         .join(QLatin1Char(','));
        texts << text(m_page, "area") << text(m_page, "scene");
        QCOMPARE(texts.join(QLatin1Char('|')), shown);
        QCOMPARE(shownEdits(m_page), edits);
    }

    // A kind the combo lacks stays stored until another kind is picked.
    void unofferedKindKept()
    {
        QVERIFY(run(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,"
                                   "channel,icon_name_of_light_on,rgb,room_id) values(3,5,'Fan',1,40,2,'light_02_on',0,5)")));
        // Only the name changes, so type 5 has to be written back. Taking the type from the combo
        // alone would replace it with a kind the user never picked.
        enter(QStringLiteral("3"), QStringLiteral("5"));
        fill(m_page, QStringLiteral("name=Fan 2"));
        pressSave();
        QCOMPARE(FormFixture::rows(QStringLiteral("select light_type,light_remark from tbl_light")),
                 QStringLiteral("5|Fan 2"));
        enter(QStringLiteral("3"), QStringLiteral("5"));
        pick(QStringLiteral("Adjust"));
        pressSave();
        QCOMPARE(FormFixture::rows(QStringLiteral("select light_type from tbl_light")), QStringLiteral("1"));
    }

    // A picked icon is stored with its off name; a cancelled picker changes nothing.
    void icon()
    {
        enter(QStringLiteral("7"), QStringLiteral("5"));
        fill(m_page, QStringLiteral("name=Desk;subnet1=1;device1=40;channel1=2"));
        // The reply is set up before the signal, because the picker is modal and the emit does not
        // return until it is closed.
        whenModal<IconSelectDlg>([](IconSelectDlg *dialog) { dialog->reject(); });
        emit m_page->iconTile()->signalsIconEdit(m_page->iconTile()->iconName());
        QCOMPARE(m_page->iconTile()->iconName(), QStringLiteral("light_01_on"));
        whenModal<IconSelectDlg>([](IconSelectDlg *dialog) {
            dialog->iconName = QStringLiteral("light_23_on");
            dialog->accept();
        });
        emit m_page->iconTile()->signalsIconEdit(m_page->iconTile()->iconName());
        pressSave();
        QCOMPARE(FormFixture::rows(QStringLiteral("select icon_name_of_light_on,icon_name_of_light_off from tbl_light")),
                 QStringLiteral("light_23_on|light_23_off"));
    }

    // The name is cut at the first lowercase "on" and "off" is appended: light_07_on becomes
    // light_07_ + off, and moon_on is cut after "mo", giving mooff. In light_On_on the capital On
    // is passed over. A name without "on" comes back unchanged.
    void offName_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("built-in") << "light_07_on" << "light_07_off";
        QTest::newRow("no on") << "lamp" << "lamp";
        // Cut at the first "on", case-sensitive.
        QTest::newRow("first on") << "moon_on" << "mooff";
        QTest::newRow("capital On") << "light_On_on" << "light_On_off";
    }
    void offName()
    {
        QFETCH(QString, on);
        QFETCH(QString, off);
        QCOMPARE(lightOffIconName(on), off);
    }

    // A save the database refuses keeps every old row and the page, and says so.
    void refused()
    {
        // The four rows must be in place before inserts are refused, or this setup would fail as
        // well.
        QVERIFY(run(kStoredRgb));
        const QString before = FormFixture::rows(kRows);
        QVERIFY(refuseInserts(QStringLiteral("tbl_light")));
        enter(QStringLiteral("3"), QStringLiteral("5"));
        // Changing the kind means four old rows give way to one new one. When that insert fails,
        // the removal must be undone too, or the light would be lost.
        pick(QStringLiteral("On/Off"));
        SaveWatch watch;
        // Has to be registered before the save. The test also fails if this warning never comes,
        // so it confirms that the database did refuse.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        pressSave();
        QCOMPARE(watch.said(), QStringLiteral("The light could not be saved; nothing was changed"));
        QCOMPARE(watch.wentTo(), QString());
        QCOMPARE(FormFixture::rows(kRows), before);
        // The kind still shown is the unsaved choice, not the stored RGB, so the user's input
        // survives the failure.
        QCOMPARE(type()->currentText(), QStringLiteral("On/Off"));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestLightInformation)
#include "tst_lightinformation.moc"
