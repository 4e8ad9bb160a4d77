/*
 * Drives the water manager form through its widgets and checks the results in the database. Before
 * a test or data row runs, a fresh project database is filled with three water managers and a new
 * page is built. The tests enter the page for an id and a room, change child fields found by
 * object name, and click the form's button. They then compare texts on the form, rows of
 * tbl_water_manager, and the messages and page changes recorded by the watch. Ids 1 to 3 are
 * stored for room 5; the tests use id 9 for a water manager that does not exist yet.
 */
#include "core/globals.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanagerwatermanagerinformation.h"
#include "storage/projectlist.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>

#include <memory>
#include <QtTest>

namespace {

// Object names of the address line edits, in four groups of three: meter, temperature, tank, pump.
// shown() joins the texts in this order, so the expected strings in entry_data() depend on it.
const char *const kAddressFields[] = {"meterSubnetId", "meterDeviceId", "meterChannel", "tempSubnetId",
                                      "tempDeviceId",  "tempChannel",   "tankSubnetId", "tankDeviceId",
                                      "tankChannel",   "pumpSubnetId",  "pumpDeviceId", "pumpChannel"};

// Room 5. 1: a meter, and a tank whose address holds a 0 but whose settings
// (current, above the type's maximum) are stored. 2: a tank with a stored
// value above the voltage maximum. 3: a negative meter address, a pump, and
// no tank settings at all.
const char kProject[] =
    "insert into tbl_water_manager(water_manager_id, water_manager_remark, water_meter_subnet_id,"
    " water_meter_device_id, water_meter_channel, water_temp_subnet_id, water_temp_device_id, water_temp_channel,"
    " water_tank_subnet_id, water_tank_device_id, water_tank_channel, water_tank_type, water_tank_unit,"
    " water_tank_min_capacity, water_tank_max_capacity, water_tank_min_value, water_tank_max_value,"
    " water_pump_subnet_id, water_pump_device_id, water_pump_channel, room_id) values"
    " (1, 'Well', 1, 30, 1, 0, 0, 0, 1, 31, 0, 1, 'm3', 5, 500, 4.5, 25, 0, 0, 0, 5),"
    " (2, 'Tank', 0, 0, 0, 0, 0, 0, 1, 31, 2, 0, 'L', 0, 1000.27, 0, 15, 0, 0, 0, 5);"
    "insert into tbl_water_manager(water_manager_id, water_manager_remark, water_meter_subnet_id,"
    " water_meter_device_id, water_meter_channel, water_pump_subnet_id, water_pump_device_id, water_pump_channel,"
    " room_id) values (3, 'Pump', -3, 30, 1, 1, 32, 1, 5)";

// Joins the columns of one water manager with spaces, in the order the expected rows of
// save_data() are written. An id without a row gives an empty text, which is what the refused
// saves of id 9 expect.
QString storedRow(int id)
{
    return FormFixture::rows(QStringLiteral("select water_manager_id, water_manager_remark, water_meter_subnet_id,"
                                 " water_meter_device_id, water_meter_channel, water_temp_subnet_id,"
                                 " water_temp_device_id, water_temp_channel, water_tank_subnet_id,"
                                 " water_tank_device_id, water_tank_channel, water_tank_type, water_tank_unit,"
                                 " water_tank_min_capacity, water_tank_max_capacity, water_tank_min_value,"
                                 " water_tank_max_value, water_pump_subnet_id, water_pump_device_id,"
                                 " water_pump_channel, room_id from tbl_water_manager where water_manager_id = %1")
                      .arg(id), QLatin1Char(' '));
}

} // namespace

class TestWaterManagerForm : public QObject
{
    Q_OBJECT

private:
    // Owned by the test: init() creates it and cleanup() deletes it, so no form state passes from
    // one data row to the next.
    PageSettingRoomManagerWaterManagerInformation *m_page = nullptr;
    // Records the form's messages and page changes. It is made after the page and dropped before
    // it.
    std::unique_ptr<FormFixture::SaveWatch> m_watch;

    // Looks a field up by object name. The callers use the result without a null check, so a name
    // in a step or a list has to match an object name on the page.
    QtMaterialLineEdit *field(const QString &name)
    {
        return m_page->findChild<QtMaterialLineEdit *>(name);
    }
    QtMaterialComboBox *typeBox() { return m_page->findChild<QtMaterialComboBox *>(QStringLiteral("type")); }

    // Steps: "type=1" picks a type, "name=text" sets a field, "leave name" ends its editing.
    void play(const QStringList &steps)
    {
        for (const QString &step : steps) {
            // This test must come before the search for "=", because a "leave" step has none.
            if (step.startsWith(QLatin1String("leave "))) {
                // setText() never emits editingFinished and no real focus change takes place here,
                // so the signal is emitted by hand to run the corrections the form makes when a
                // field is left.
                emit field(step.mid(6))->editingFinished();
                continue;
            }
            // Splits at the first "=". "maxCapacity=2.5" has it at 11, giving the name
            // "maxCapacity" and the text "2.5"; "name=" leaves an empty text and so clears the
            // field.
            const int at = step.indexOf(QLatin1Char('='));
            const QString name = step.left(at);
            // The type is a combo box, not a line edit, so its value is read as an index: 0 is
            // voltage and 1 is current in the data rows.
            if (name == QLatin1String("type"))
                typeBox()->setCurrentIndex(step.mid(at + 1).toInt());
            else
                field(name)->setText(step.mid(at + 1));
        }
    }

    // Puts the whole form into one text of twenty parts: name, twelve addresses, type index, unit,
    // minimum and maximum capacity, minimum and maximum value, and the existing flag. An empty new
    // form therefore starts with thirteen bars before the type.
    QString shown()
    {
        QStringList texts{field(QStringLiteral("name"))->text()};
        for (const char *name : kAddressFields)
            texts << field(QLatin1String(name))->text();
        texts << QString::number(typeBox()->currentIndex());
        for (const char *name : {"unit", "minCapacity", "maxCapacity", "minValue", "maxValue"})
            texts << field(QLatin1String(name))->text();
        // The flag becomes "1" for a water manager loaded from the database and "0" for a new one.
        texts << QString::number(m_page->isExisting());
        return texts.join(QLatin1Char('|'));
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole program, while the database itself is opened anew in init().
        QVERIFY(FormFixture::setUpProject());
    }

    // Qt Test calls this before each data row as well as before each plain test, so a row saved by
    // one case cannot be found by the next.
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        // The rows must be in place before a test enters the page, since entering is what loads
        // them.
        QVERIFY(FormFixture::run(QLatin1String(kProject)));
        m_page = new PageSettingRoomManagerWaterManagerInformation(QStringLiteral("Water Manager Information"),
                                                                   QStringLiteral("Water Manager Information"));
        m_watch = std::make_unique<FormFixture::SaveWatch>();
    }

    void cleanup()
    {
        m_watch.reset();
        delete m_page;
    }

    void entry_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("fields");  // name, 12 addresses, type, unit, capacities, values, existing
        // Id 9 has no row, so the defaults appear as "0" and "1000", without the decimal that
        // loaded capacities and values get ("0.0", "1000.3").
        QTest::newRow("new") << "9" << "5" << "|||||||||||||0|L|0|1000|0|10|0";
        // Id 1 exists, but in room 5. Entered for room 6 it must look like a new one, so the
        // lookup has to match both id and room.
        QTest::newRow("other room") << "1" << "6" << "|||||||||||||0|L|0|1000|0|10|0";
        // A tank without a full address keeps its stored settings, shown as stored, not cut to 20.
        QTest::newRow("tank not set up") << "1" << "5" << "Well|1|30|1||||||||||1|m3|5.0|500.0|4.5|25.0|1";
        // A value above the voltage maximum is shown, not cut to 10; one decimal.
        QTest::newRow("tank above maximum") << "2" << "5" << "Tank|||||||1|31|2||||0|L|0.0|1000.3|0.0|15.0|1";
        // A negative address is no address; no stored tank settings leave the defaults.
        QTest::newRow("negative meter, no tank settings")
            << "3" << "5" << "Pump||||||||||1|32|1|0|L|0|1000|0|10|1";
    }

    void entry()
    {
        QFETCH(QString, id);
        QFETCH(QString, room);
        QFETCH(QString, fields);
        // A previous entry's texts and type must not survive.
        FormFixture::enterShown(*m_page, QStringLiteral("1"), QStringLiteral("5"));
        // Enters a second time without leaving, on a page that still holds the data of id 1.
        emit g_broadcastSocket.signalsPageEnter(id, room);
        QCOMPARE(shown(), fields);
    }

    void save_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("steps");
        // An empty message stands for a save that succeeds; save() chooses its checks by it.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("row");  // the row afterwards
        const QString incomplete = QStringLiteral("Please input the complete content!");
        const QString range = QStringLiteral("Please input a valid range value!");
        // One complete address group and a name are enough to save. The later cases add steps to
        // this list or to the tank list, and a later step overrides an earlier one.
        const QStringList meter{"name=Well", "meterSubnetId=1", "meterDeviceId=30", "meterChannel=1"};
        const QStringList tank{"name=Tank", "tankSubnetId=1", "tankDeviceId=31", "tankChannel=2"};
        // A name without any address group is not enough.
        QTest::newRow("name only") << "9" << QStringList{"name=Well"} << incomplete << "";
        QTest::newRow("no name") << "9" << (meter + QStringList{"name="}) << incomplete << "";
        // A 0 counts as a missing part, so this group is started but not complete.
        QTest::newRow("group with a 0") << "9" << QStringList{"name=W", "meterSubnetId=1", "meterDeviceId=0",
                                                              "meterChannel=1"}
                                        << incomplete << "";
        // Three zeros read as an unused group, which leaves the form without any address.
        QTest::newRow("zeros only") << "9" << QStringList{"name=W", "pumpSubnetId=0", "pumpDeviceId=0", "pumpChannel=0"}
                                    << incomplete << "";
        // The complete meter group does not make up for a temperature group with one part of
        // three.
        QTest::newRow("second group started") << "9" << (meter + QStringList{"tempSubnetId=1"}) << incomplete << "";
        // With a tank address the unit is required; "meter only" has none of these demands on the
        // tank.
        QTest::newRow("tank without unit") << "9" << (tank + QStringList{"unit="}) << incomplete << "";
        // The minimum capacity is 0 by default, so a maximum of 0 makes them equal, and the
        // minimum has to be below the maximum.
        QTest::newRow("tank capacities equal") << "9" << (tank + QStringList{"maxCapacity=0"}) << range << "";
        // Both values lie within 0 to 10, so typing alone does not change them. Without a "leave"
        // step the wrong order stays until the save, which has to refuse it.
        QTest::newRow("tank values reversed") << "9" << (tank + QStringList{"minValue=8", "maxValue=6"}) << range
                                              << "";
        // An unused group is stored as 0, 0, 0; the tank settings as the form holds them.
        QTest::newRow("meter only") << "9" << meter << QString()
                                    << "9 Well 1 30 1 0 0 0 0 0 0 0 L 0 1000 0 10 0 0 0 5";
        // Choosing type 1 sets the values to 4 and 20, and these are stored although no step typed
        // them.
        QTest::newRow("tank, current") << "9" << (tank + QStringList{"type=1", "unit=m3", "maxCapacity=2.5"})
                                       << QString() << "9 Tank 0 0 0 0 0 0 1 31 2 1 m3 0 2.5 4 20 0 0 0 5";
        // Stored tank settings survive a save of a water manager without a tank address.
        QTest::newRow("renamed, tank not set up") << "1" << QStringList{"name=Spring"} << QString()
                                                  << "1 Spring 1 30 1 0 0 0 0 0 0 1 m3 5 500 4.5 25 0 0 0 5";
        // A stored value above the maximum is saved back as it was, the shown decimal kept.
        QTest::newRow("saved unchanged") << "2" << QStringList() << QString()
                                         << "2 Tank 0 0 0 0 0 0 1 31 2 0 L 0 1000.3 0 15 0 0 0 5";
        // The stored meter -3, 30, 1 is loaded as empty fields and written back as 0, 0, 0. The
        // tank settings the row lacked are filled with the form's defaults.
        QTest::newRow("negative meter dropped") << "3" << QStringList() << QString()
                                                << "3 Pump 0 0 0 0 0 0 0 0 0 0 L 0 1000 0 10 1 32 1 5";
    }

    void save()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        QFETCH(QString, row);
        FormFixture::enterShown(*m_page, id, QStringLiteral("5"));
        play(steps);
        // Looked up by type alone, so this takes the first flat button found on the page.
        m_page->findChild<QtMaterialFlatButton *>()->click();
        // Compared before the messages, for both outcomes: a refused new entry must leave no row
        // at all.
        QCOMPARE(storedRow(id.toInt()), row);
        if (message.isEmpty()) {
            QCOMPARE(m_watch->information.size(), 0);
            // A successful save stays silent and moves on to the Edit Room page.
            QCOMPARE(m_watch->wentTo(), QStringLiteral("Edit Room|Edit Room|5|0"));
        } else {
            // A refused save gives exactly one message and stays on the form.
            QCOMPARE(m_watch->information.size(), 1);
            QCOMPARE(m_watch->information.at(0).at(0).toString(), message);
            QCOMPARE(m_watch->navigation.size(), 0);
        }
    }

    void typing_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("values");  // min value, max value, min capacity, max capacity
        // Type 1 allows 4 to 20, so 25 is cut to 20 while typing, without the field being left.
        QTest::newRow("25, current") << QStringList{"type=1", "maxValue=25"} << "4|20|0|1000";
        QTest::newRow("25, voltage") << QStringList{"maxValue=25"} << "0|10|0|1000";
        // A change of type replaces both values with the limits of the new type: 3 and 10 become 4
        // and 20, then 0 and 10, so the typed 3 is lost.
        QTest::newRow("type there and back") << QStringList{"minValue=3", "type=1", "type=0"} << "0|10|0|1000";
        // 15 is within 4 to 20 and is accepted while typing. Only on leaving is it compared with
        // the maximum of 12, and it then falls back to the type's minimum of 4, not to 12.
        QTest::newRow("current, min left above max")
            << QStringList{"type=1", "maxValue=12", "minValue=15", "leave minValue"} << "4|12|0|1000";
        // Leaving the empty maximum gives 4, the type's minimum, and not 20. The minimum of 6
        // would then be above it and becomes 4 too.
        QTest::newRow("current, max left empty")
            << QStringList{"type=1", "minValue=6", "maxValue=", "leave maxValue"} << "4|4|0|1000";
        QTest::newRow("voltage, negative min left") << QStringList{"minValue=-2", "leave minValue"} << "0|10|0|1000";
        // The maximum is the field being left, yet it is the minimum that gives way: 100 is above
        // 50 and returns to 0.
        QTest::newRow("capacity min left above max")
            << QStringList{"maxCapacity=50", "minCapacity=100", "leave maxCapacity"} << "0|10|0|50";
        // Equal capacities are tolerated while editing; only the save refuses them, as "tank
        // capacities equal" shows.
        QTest::newRow("capacities both 0") << QStringList{"maxCapacity=0", "leave maxCapacity"} << "0|10|0|0";
    }

    void typing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, values);
        // Id 9 is new, so the steps start from the voltage defaults 0, 10, 0 and 1000.
        FormFixture::enterShown(*m_page, QStringLiteral("9"), QStringLiteral("5"));
        play(steps);
        QCOMPARE(QStringList({field(QStringLiteral("minValue"))->text(), field(QStringLiteral("maxValue"))->text(),
                              field(QStringLiteral("minCapacity"))->text(),
                              field(QStringLiteral("maxCapacity"))->text()})
                     .join(QLatin1Char('|')),
                 values);
    }

    // A save the database refuses keeps the old row, says so and stays on the form with its texts.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("trigger");
        // Id 1 is stored, so saving it runs an update; id 9 is not, so saving it runs an insert.
        // The trigger has to match that statement.
        QTest::newRow("update") << "1" << "update";
        QTest::newRow("insert") << "9" << "insert";
    }

    void refusedSave()
    {
        QFETCH(QString, id);
        QFETCH(QString, trigger);
        // raise(abort) makes SQLite fail the statement and undo its changes, which stands in for a
        // database error in the middle of a save.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create trigger refuse before %1 on tbl_water_manager"
                                      " begin select raise(abort, 'full'); end")
                           .arg(trigger)));
        // Takes the whole table in a fixed order, so that a change to another row would be noticed
        // too.
        const QString before = FormFixture::rows(QStringLiteral("select * from tbl_water_manager order by id"), QLatin1Char(' '));
        FormFixture::enterShown(*m_page, id, QStringLiteral("5"));
        // The name and the full pump group pass the form's own checks, so the save really reaches
        // the database and the trigger.
        play({"name=Moved", "pumpSubnetId=2", "pumpDeviceId=9", "pumpChannel=1"});
        m_page->findChild<QtMaterialFlatButton *>()->click();
        QCOMPARE(FormFixture::rows(QStringLiteral("select * from tbl_water_manager order by id"), QLatin1Char(' ')), before);
        QCOMPARE(m_watch->information.size(), 1);
        QCOMPARE(m_watch->information.at(0).at(0).toString(),
                 QStringLiteral("The water manager could not be saved; nothing was changed"));
        QCOMPARE(m_watch->navigation.size(), 0);
        QCOMPARE(field(QStringLiteral("name"))->text(), QStringLiteral("Moved"));
    }

    // Every address field takes digits only: a typed "-1" must not reach the bus as 255.
    void addressFieldsDigitsOnly()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("9"), QStringLiteral("5"));
        for (const char *name : kAddressFields) {
            // Real key events are needed here, because setText() does not apply a validator. The
            // "-" is rejected and the "1" accepted, which leaves "1".
            QTest::keyClicks(field(QLatin1String(name)), QStringLiteral("-1"));
            QCOMPARE(field(QLatin1String(name))->text(), QStringLiteral("1"));
        }
    }
};

// Generates main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWaterManagerForm)
#include "tst_watermanagerform.moc"
