/*
 * Drives the sensor form of a room through its widgets and checks it against the rows of
 * tbl_sensor. Before each test, init() opens a fresh database, fills it with the sensors of
 * kProject and makes a new page and a new watch. A test opens a sensor in room 5, sets widgets
 * through play() and presses Save, then compares the stored row, the message and the page change.
 * Kind, contact and radios are checked together, because the meaning of the stored channel and
 * condition depends on sensor_type.
 */
#include "core/globals.h"
#include "frame/iconselectdlg.h"
#include "frame/manageritem.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/pagesettingroommanagersensorinformation.h"
#include "storage/projectlist.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectdatabase.h"

#include <QGridLayout>
#include <QSignalSpy>

#include <memory>
#include <QtTest>

namespace {

// Room 5, one sensor per case of the entry table.
const char kProject[] =
    "insert into tbl_sensor(sensor_id, sensor_type, sensor_remark, icon_name, subnet_id, device_id, channel,"
    " condition, room_id) values"
    " (1, 1, 'Door', 'sensor_03', 1, 50, 3, 1, 5),"
    " (2, 2, 'Window', 'sensor_02', 1, 51, 4, 1, 5),"
    " (3, 2, 'Gate', 'sensor_01', 1, 52, 6, 0, 5),"
    " (4, 3, 'Smoke', 'sensor_04', 1, 53, 7, 0, 5),"
    " (5, 1, 'Hall', 'sensor_01', 1, 54, 0, 0, 5),"
    " (6, 7, 'Odd', 'sensor_01', 1, 55, 5, 1, 5),"
    " (7, 1, 'Far', 'sensor_01', 1, 56, 9, 1, 5)";

// Gives the columns in the order of the select, joined by single spaces, or an empty string when
// the sensor is not stored. "3 2 Gate sensor_01 1 52 6 0 5" is sensor 3 of type 2 at subnet 1,
// device 52, with channel 6 and condition 0 in room 5.
QString storedRow(int sensorId)
{
    return FormFixture::rows(QStringLiteral("select sensor_id, sensor_type, sensor_remark, icon_name, subnet_id, device_id,"
                                 " channel, condition, room_id from tbl_sensor where sensor_id = %1")
                      .arg(sensorId), QLatin1Char(' '));
}

} // namespace

class TestSensorForm : public QObject
{
    Q_OBJECT

private:
    PageSettingRoomManagerSensorInformation *m_page = nullptr;
    // Holds the messages and page changes of the current test only, so the counts in save() and
    // refusedSave() start at 0.
    std::unique_ptr<FormFixture::SaveWatch> m_watch;

    // The lookups go by type and object name: a widget renamed in the page has to be renamed in
    // the tests as well.
    QtMaterialLineEdit *field(const QString &name) { return m_page->findChild<QtMaterialLineEdit *>(name); }
    QtMaterialComboBox *box(const char *name) { return m_page->findChild<QtMaterialComboBox *>(name); }
    QtMaterialRadioButton *radio(const char *name) { return m_page->findChild<QtMaterialRadioButton *>(name); }
    // Takes the first ManagerItem below the page, without a name, so a second tile on the form
    // could change which one is tested. pressSave() finds its button the same way.
    ManagerItem *iconTile() { return m_page->findChild<ManagerItem *>(); }
    void pressSave() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

    // Steps: "type=0", "contact=2", "radio=first" or "radio=second", "name=text" for a field.
    void play(const QStringList &steps)
    {
        // The order of the steps counts: a change of kind selects a radio itself, so "radio=" has
        // to come after "type=".
        for (const QString &step : steps) {
            // Only the first "=" splits a step, so a value may contain another one.
            const int at = step.indexOf(QLatin1Char('='));
            const QString name = step.left(at);
            const QString value = step.mid(at + 1);
            // These values are list positions, not what is stored: "type=0" is saved as
            // sensor_type 1 and "contact=2" as channel 3.
            if (name == QLatin1String("type") || name == QLatin1String("contact"))
                box(name.toLatin1().constData())->setCurrentIndex(value.toInt());
            else if (name == QLatin1String("radio"))
                radio(value.toLatin1().constData())->setChecked(true);
            else
                field(name)->setText(value);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FormFixture::setUpProject());
    }

    void init()
    {
        // Runs before every data row too, so a row saved by one case, or the trigger made in
        // refusedSave(), cannot reach the next.
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(FormFixture::run(QLatin1String(kProject)));
        m_page = new PageSettingRoomManagerSensorInformation(QStringLiteral("Sensor Information"),
                                                             QStringLiteral("Sensor Information"));
        m_watch = std::make_unique<FormFixture::SaveWatch>();
    }

    void cleanup()
    {
        // The watch goes before the page, in the reverse order of init().
        m_watch.reset();
        delete m_page;
    }

    void entry_data()
    {
        QTest::addColumn<QString>("id");
        // name|icon|subnet|device|zone, then type, contact, selected radio, radio texts, what is shown, existing
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("kind");
        // Sensor 20 has no row in kProject, so this is the form's own start: dry contact at type
        // index 1, the second radio, and 0 for not existing.
        QTest::newRow("new: dry contact, NC") << "20" << "|sensor_01|||" << "1 0 second NO/NC zone+radios 0";
        // Kind 1: condition 1 is the second radio; contact 3 renames the radios.
        QTest::newRow("Q3N, MOVE, second") << "1" << "Door|sensor_03|1|50|" << "0 2 second NO MOVE/MOVE contact+radios 1";
        // Kind 2: condition 1 is "NO", the first radio.
        QTest::newRow("dry, NO") << "2" << "Window|sensor_02|1|51|4" << "1 0 first NO/NC zone+radios 1";
        // Condition 0 is the second radio here, the reverse of Q3N, where the condition 0 of
        // sensor 5 selects the first.
        QTest::newRow("dry, NC") << "3" << "Gate|sensor_01|1|52|6" << "1 0 second NO/NC zone+radios 1";
        // Only the zone is shown, but the hidden first radio is still selected, whatever the entry
        // before had chosen.
        QTest::newRow("zigbee") << "4" << "Smoke|sensor_04|1|53|7" << "2 0 first NO/NC zone 1";
        // Channel 0 belongs to no contact: the box falls back to index 0 and the zone stays empty
        // instead of showing 0.
        QTest::newRow("Q3N, channel 0") << "5" << "Hall|sensor_01|1|54|" << "0 0 first NO/NC contact+radios 1";
        // An unknown kind opens as Q3N with its channel in the hidden zone field.
        QTest::newRow("unknown kind") << "6" << "Odd|sensor_01|1|55|5" << "0 0 first NO/NC contact+radios 1";
        // A contact beyond MOVE shows CH1 rather than no choice, which would be saved as 0.
        QTest::newRow("Q3N, channel 9") << "7" << "Far|sensor_01|1|56|" << "0 0 second NO/NC contact+radios 1";
    }

    void entry()
    {
        QFETCH(QString, id);
        QFETCH(QString, fields);
        QFETCH(QString, kind);
        // A previous entry's choices must not survive.
        FormFixture::enterShown(*m_page, QStringLiteral("1"), QStringLiteral("5"));
        // The page still stands on sensor 1, with contact index 2, the MOVE labels and the second
        // radio, so anything not reset shows up in the state below.
        emit g_broadcastSocket.signalsPageEnter(id, QStringLiteral("5"));
        QCOMPARE(QStringList({field(QStringLiteral("name"))->text(), iconTile()->iconName(),
                              field(QStringLiteral("subnetId"))->text(), field(QStringLiteral("deviceId"))->text(),
                              field(QStringLiteral("zone"))->text()})
                     .join(QLatin1Char('|')),
                 fields);
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents, so this reads the form's own choice.
        QStringList shown;
        if (!field(QStringLiteral("zone"))->isHidden())
            shown << QStringLiteral("zone");
        if (!box("contact")->isHidden())
            shown << QStringLiteral("contact");
        if (!radio("first")->isHidden() && !radio("second")->isHidden())
            shown << QStringLiteral("radios");
        // Built in the word order of the kind column. The first radio alone decides between
        // "first" and "second", and isExisting() becomes 1 or 0.
        const QString state = QStringList{QString::number(box("type")->currentIndex()),
                                          QString::number(box("contact")->currentIndex()),
                                          radio("first")->isChecked() ? QStringLiteral("first")
                                                                      : QStringLiteral("second"),
                                          radio("first")->text() + QLatin1Char('/') + radio("second")->text(),
                                          shown.join(QLatin1Char('+')), QString::number(m_page->isExisting())}
                                  .join(QLatin1Char(' '));
        QCOMPARE(state, kind);
    }

    // An empty message means a save that succeeds and leaves the form; an empty row means that the
    // sensor must not be stored.
    void save_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("row");  // the row afterwards
        const QString incomplete = QStringLiteral("Please input the complete content!");
        // Lacks only the channel. Each case adds it, as a zone or, for Q3N, through the contact.
        const QStringList named{"name=Hall", "subnetId=1", "deviceId=60"};
        QTest::newRow("no name") << "20" << QStringList{"subnetId=1", "deviceId=60", "zone=2"} << incomplete << "";
        // A 0 counts as missing, so it gets the same message as an empty field.
        QTest::newRow("device 0") << "20" << QStringList{"name=Hall", "subnetId=1", "deviceId=0", "zone=2"}
                                  << incomplete << "";
        QTest::newRow("dry, zone 0") << "20" << (named + QStringList{"zone=0"}) << incomplete << "";
        QTest::newRow("zigbee, no zone") << "20" << (named + QStringList{"type=2"}) << incomplete << "";
        // No radio step: the second radio that a new sensor opens with is stored as condition 0,
        // while "radio=first" in the next case stores 1.
        QTest::newRow("new dry, NC") << "20" << (named + QStringList{"zone=2"}) << QString()
                                     << "20 2 Hall sensor_01 1 60 2 0 5";
        QTest::newRow("dry, NO") << "20" << (named + QStringList{"zone=2", "radio=first"}) << QString()
                                 << "20 2 Hall sensor_01 1 60 2 1 5";
        // A Q3N sensor's channel is its contact; the zone field is hidden and not read.
        QTest::newRow("Q3N, CH2, NC") << "20" << (named + QStringList{"type=0", "contact=1", "radio=second"})
                                      << QString() << "20 1 Hall sensor_01 1 60 2 1 5";
        // The change to type 0 selects the first radio, hence condition 0, and contact index 2
        // becomes channel 3. The zone 0 typed before would stop a dry contact but does not matter
        // here.
        QTest::newRow("Q3N, MOVE, NO MOVE") << "20" << (named + QStringList{"zone=0", "type=0", "contact=2"})
                                            << QString() << "20 1 Hall sensor_01 1 60 3 0 5";
        QTest::newRow("zigbee, first radio") << "20" << (named + QStringList{"type=2", "zone=9"}) << QString()
                                             << "20 3 Hall sensor_01 1 60 9 0 5";
        // Saved unchanged, every kind keeps its row.
        QTest::newRow("Q3N unchanged") << "1" << QStringList() << QString() << "1 1 Door sensor_03 1 50 3 1 5";
        QTest::newRow("dry NO unchanged") << "2" << QStringList() << QString() << "2 2 Window sensor_02 1 51 4 1 5";
        QTest::newRow("dry NC unchanged") << "3" << QStringList() << QString() << "3 2 Gate sensor_01 1 52 6 0 5";
        QTest::newRow("zigbee unchanged") << "4" << QStringList() << QString() << "4 3 Smoke sensor_04 1 53 7 0 5";
        // The one row that an untouched save changes: channel 9 opened as contact index 0 and
        // comes back as channel 1, while condition 1 survives through the second radio.
        QTest::newRow("channel 9 saved as CH1") << "7" << QStringList() << QString() << "7 1 Far sensor_01 1 56 1 1 5";
    }

    void save()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        QFETCH(QString, row);
        FormFixture::enterShown(*m_page, id, QStringLiteral("5"));
        play(steps);
        pressSave();
        // Compared for both outcomes, so a refused form must also leave no row 20 behind.
        QCOMPARE(storedRow(id.toInt()), row);
        if (message.isEmpty()) {
            QCOMPARE(m_watch->information.size(), 0);
            QCOMPARE(m_watch->wentTo(), QStringLiteral("Edit Room|Edit Room|5|0"));
        } else {
            QCOMPARE(m_watch->information.size(), 1);
            QCOMPARE(m_watch->information.at(0).at(0).toString(), message);
            QCOMPARE(m_watch->navigation.size(), 0);
        }
    }

    // The kind rule picks the radio of the new kind; the contact rule only renames.
    void kindAndContactRules()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("20"), QStringLiteral("5"));
        // A new sensor starts as a dry contact, so "type=0" is a real change of kind. The second
        // radio is then chosen by hand and has to survive the renaming by contact 2.
        play({"type=0", "radio=second", "contact=2"});
        QCOMPARE(radio("first")->text(), QStringLiteral("NO MOVE"));
        QVERIFY(radio("second")->isChecked());
        play({"type=1"});
        QCOMPARE(radio("first")->text(), QStringLiteral("NO"));
        QVERIFY(radio("second")->isChecked());
        // Moves the selection from the second radio to the first, although the user can no longer
        // see either.
        play({"type=2"});
        QVERIFY(radio("first")->isChecked());
        QVERIFY(radio("first")->isHidden());
    }

    // A picked icon is saved; the picker opens with the security sensor pictures.
    void iconChoice()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("2"), QStringLiteral("5"));
        // No valid kind, so the comparison with 4 fails if the picker never opened.
        int kind = -1;
        // Has to be set up before the emit, since the picker is opened and answered within it; the
        // checks follow directly.
        whenModal<IconSelectDlg>([&kind](IconSelectDlg *shown) {
            kind = shown->iconKind;
            auto *grid = qobject_cast<QGridLayout *>(shown->findChild<ManagerItem *>()->parentWidget()->layout());
            // Counted from 0, item 4 is the fifth picture, which is sensor_05.
            QTest::mouseClick(grid->itemAt(4)->widget(), Qt::LeftButton);
        });
        emit iconTile()->signalsIconEdit(iconTile()->iconName());
        QCOMPARE(kind, 4);
        QCOMPARE(iconTile()->iconName(), QStringLiteral("sensor_05"));
        pressSave();
        QCOMPARE(storedRow(2), QStringLiteral("2 2 Window sensor_05 1 51 4 1 5"));
    }

    // A save the database refuses keeps the old rows, says so and stays on the form with its texts.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("trigger");
        // A stored sensor is saved with an update and a new one with an insert, so each id needs
        // the trigger on its own statement.
        QTest::newRow("update") << "2" << "update";
        QTest::newRow("insert") << "20" << "insert";
    }

    void refusedSave()
    {
        QFETCH(QString, id);
        QFETCH(QString, trigger);
        // raise(abort) makes SQLite undo the statement and report an error, so the save fails in
        // the database and not in the form's own checks.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create trigger refuse before %1 on tbl_sensor"
                                      " begin select raise(abort, 'full'); end")
                           .arg(trigger)));
        // Taken over the whole table, so a change to any other sensor would show as well.
        const QString before = FormFixture::rows(QStringLiteral("select * from tbl_sensor order by id"), QLatin1Char(' '));
        FormFixture::enterShown(*m_page, id, QStringLiteral("5"));
        // All fields are complete; otherwise the form would refuse by itself and the trigger would
        // never fire.
        play({"name=Moved", "subnetId=2", "deviceId=9", "zone=3"});
        pressSave();
        QCOMPARE(FormFixture::rows(QStringLiteral("select * from tbl_sensor order by id"), QLatin1Char(' ')), before);
        QCOMPARE(m_watch->information.size(), 1);
        QCOMPARE(m_watch->information.at(0).at(0).toString(),
                 QStringLiteral("The sensor could not be saved; nothing was changed"));
        QCOMPARE(m_watch->navigation.size(), 0);
        QCOMPARE(field(QStringLiteral("name"))->text(), QStringLiteral("Moved"));
    }

    // Every address field takes digits only: a typed "-1" must not reach the bus as 255.
    void addressFieldsDigitsOnly()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("20"), QStringLiteral("5"));
        for (const char *name : {"subnetId", "deviceId", "zone"}) {
            // Sent as key events because QLineEdit::setText(), unlike typing, is not held back by
            // a validator. The minus is dropped and the 1 stays.
            QTest::keyClicks(field(QLatin1String(name)), QStringLiteral("-1"));
            QCOMPARE(field(QLatin1String(name))->text(), QStringLiteral("1"));
        }
    }
};

QTEST_MAIN(TestSensorForm)
#include "tst_sensorform.moc"
