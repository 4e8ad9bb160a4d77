/*
 * Drives the air conditioner form against a project database that is opened afresh before every
 * data row. A test enters the page for a unit number and a room through the broadcast socket,
 * changes widgets, presses Save, and compares the table, the messages and the navigation with what
 * it expects. One page object serves all the tests, so its widgets keep their state from one to
 * the next until an entry resets them. Tests therefore enter the page first and set fields
 * afterwards.
 */
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/pagesettingroommanageracinformation.h"
#include "tests/settings/rooms/formfixture.h"

using namespace FormFixture;

namespace {

// The columns the form itself decides, in the order the expected rows of save_data are written:
// "0|0|East|1|21|3|0|5" is unit 0, panel, East, subnet 1, device 21, channel 3, room temperature
// shown, room 5.
const QString kRow = QStringLiteral(
    "select air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,channel,room_temperature_type,room_id "
    "from tbl_air_conditioner order by room_id,air_conditioner_no");
// What the device reported.
QString reportedOf(int number)
{
    // Looks in room 5 only and gives empty text when the unit is not there. A NULL column also
    // reads as empty text.
    return rows(QStringLiteral(
                    "select status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
                    "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
                    "room_temperature,original_type,version from tbl_air_conditioner where room_id=5 and "
                    "air_conditioner_no=%1")
                    .arg(number));
}
// The fifteen columns of reportedOf for a unit that has reported nothing: function, high_limit,
// low_limit and version are empty, the others 0.
const QString kReset = QStringLiteral("0|0|0|0|0|0|0|0|0||||0|0|");

} // namespace

class TestAcInformation : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and shared by all tests.
    PageSettingRoomManagerACInformation *m_page = nullptr;

    // Picks by position among the page's radio buttons: 0 is the panel, 1 is IR. Reordering them
    // in the form would swap the two here.
    QtMaterialRadioButton *via(int id) { return m_page->findChildren<QtMaterialRadioButton *>().at(id); }
    QComboBox *patch() { return m_page->findChild<QComboBox *>(QStringLiteral("patch")); }
    QtMaterialCheckBox *hide() { return m_page->findChild<QtMaterialCheckBox *>(); }
    // Takes the first flat button found in the page, so another one placed ahead of Save would be
    // clicked instead.
    void pressSave() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

    // Unit 1 of room 5, driven by a panel, with what its device reported.
    void storeReportingUnit()
    {
        // The reported values here are spelled out again in reported_data and refused, and have to
        // be changed there as well.
        QVERIFY(run(QStringLiteral(
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
            "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
            "room_temperature,room_temperature_type,original_type,version,room_id) "
            "values(1,0,'West',1,20,2,1,2,3,24,22,26,23,21,1,'7F','30','16',25,0,407,'V1.2',5)")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpProject());
        m_page = new PageSettingRoomManagerACInformation(QStringLiteral("AC Information"),
                                                         QStringLiteral("AC Information"));
        m_page->show();
    }
    // Widgets must be gone before the application object is, so the page is deleted here.
    void cleanupTestCase() { delete m_page; }
    // Runs before each data row, which also drops the rows and the refusing triggers of the row
    // before.
    void init() { QVERIFY(openFreshProjectDatabase()); }

    void save_data()
    {
        QTest::addColumn<bool>("ir");
        QTest::addColumn<int>("patchIndex");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("row");
        // The pairs are applied from left to right, so a pair appended to this text overrides the
        // earlier one: with "channel=0" added, the edit gets 3 and then 0.
        const QString address = QStringLiteral("name=East;subnet=1;device=21;channel=3;");
        const QString incomplete = QStringLiteral("Please input the complete content!");
        QTest::newRow("panel") << false << 1 << false << address << "" << "0|0|East|1|21|3|0|5";
        QTest::newRow("hidden room temperature") << false << 1 << true << address << "" << "0|0|East|1|21|3|1|5";
        // IR takes the patch, whatever the channel edit holds.
        QTest::newRow("IR patch A") << true << 0 << false << address + "channel=0" << "" << "0|1|East|1|21|1|0|5";
        // The stored channel is the patch index plus one: index 1 gives 2, and the 3 in the
        // channel edit is not used.
        QTest::newRow("IR patch B") << true << 1 << false << address << "" << "0|1|East|1|21|2|0|5";
        // The same channel 0 that IR accepts above is refused for a panel, where the edit is the
        // channel.
        QTest::newRow("panel channel 0") << false << 1 << false << address + "channel=0" << incomplete << "";
        QTest::newRow("panel channel empty") << false << 1 << false << address + "channel=" << incomplete << "";
        QTest::newRow("no name") << true << 0 << false << address + "name=" << incomplete << "";
        QTest::newRow("device 0") << true << 0 << false << address + "device=0" << incomplete << "";
        // "-1" would reach the bus as 255, the broadcast address.
        QTest::newRow("minus subnet") << false << 1 << false << address + "subnet=-1" << incomplete << "";
        // Too large a number is not refused like 0 or -1: 300 is stored as 255 and no message
        // appears.
        QTest::newRow("above 255") << false << 1 << false << address + "device=300" << "" << "0|0|East|1|255|3|0|5";
    }
    // Field texts of new unit 0 of room 5 give a message or exactly one row with nothing reported.
    void save()
    {
        QFETCH(bool, ir);
        QFETCH(int, patchIndex);
        QFETCH(bool, hidden);
        QFETCH(QString, fields);
        QFETCH(QString, said);
        QFETCH(QString, row);
        // The table is empty, so unit 0 is not found and Save has to insert it.
        enter(QStringLiteral("0"), QStringLiteral("5"));
        QVERIFY(!m_page->isExisting());
        via(ir ? 1 : 0)->click();
        patch()->setCurrentIndex(patchIndex);
        hide()->setChecked(hidden);
        fill(m_page, fields);
        // The spies record from their construction on, so only what Save emits is counted.
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), said);
        QCOMPARE(rows(kRow), row);
        // An empty expected row means a refused save: the table stays empty, and there is no
        // reported state to look at.
        if (!row.isEmpty()) {
            QCOMPARE(reportedOf(0), kReset);
            QCOMPARE(watch.wentTo(), QStringLiteral("Edit Room|Edit Room|5|0"));
        }
    }

    void entry_data()
    {
        // These five values are pasted into the insert statement as they stand. An empty text
        // stores nothing, so unit 1 is then entered as a new one.
        QTest::addColumn<QString>("stored");  // type, subnet, device, channel, room_temperature_type
        QTest::addColumn<QString>("shown");   // name|subnet|device|channel|patch|IR|hidden
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("new") << "" << "||||Patch B|0|0" << QStringList{"name", "subnet", "device", "channel"};
        QTest::newRow("panel") << "0,1,20,4,1" << "West|1|20|4|Patch B|0|1"
                               << QStringList{"name", "subnet", "device", "channel"};
        // For IR, channel 1 shows as Patch A, and the channel edit is both hidden and empty.
        QTest::newRow("IR patch A") << "1,1,20,1,0" << "West|1|20||Patch A|1|0" << QStringList{"name", "subnet", "device"};
        // A channel outside the combo leaves it at its reset item.
        QTest::newRow("IR channel 3") << "1,1,20,3,0" << "West|1|20||Patch B|1|0"
                                      << QStringList{"name", "subnet", "device"};
        QTest::newRow("address above 255") << "0,300,20,4,0" << "West|255|20|4|Patch B|0|0"
                                           << QStringList{"name", "subnet", "device", "channel"};
    }
    // A stored row becomes the fields; nothing of an earlier visit stays.
    void entry()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QStringList, edits);
        if (!stored.isEmpty())
            QVERIFY(run(QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,remark,air_conditioner_type,"
                                       "subnet_id,device_id,channel,room_temperature_type,room_id) "
                                       "values(1,'West',%1,5)")
                            .arg(stored)));
        // A first visit as unit 0 leaves IR, Patch A, the hidden mark and old texts behind, the
        // opposite of a new form's defaults, so anything the second entry fails to reset shows up
        // in the comparison.
        enter(QStringLiteral("0"), QStringLiteral("5"));
        via(1)->click();
        patch()->setCurrentIndex(0);
        hide()->setChecked(true);
        fill(m_page, QStringLiteral("name=old;subnet=9;channel=9"));
        enter(QStringLiteral("1"), QStringLiteral("5"));
        QCOMPARE(m_page->isExisting(), !stored.isEmpty());
        // Same order as the shown column; the two flags become "0" or "1".
        const QStringList texts{text(m_page, "name"),
                                text(m_page, "subnet"),
                                text(m_page, "device"),
                                text(m_page, "channel"),
                                patch()->currentText(),
                                QString::number(via(1)->isChecked()),
                                QString::number(hide()->isChecked())};
        QCOMPARE(texts.join(QLatin1Char('|')), shown);
        QCOMPARE(shownEdits(m_page), edits);
        // The patch combo takes the place of the channel edit, so it shows exactly when IR is
        // chosen.
        QCOMPARE(patch()->isVisibleTo(m_page), via(1)->isChecked());
    }

    void reported_data()
    {
        QTest::addColumn<bool>("ir");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("reported");
        const QString kept = QStringLiteral("1|2|3|24|22|26|23|21|1|7F|30|16|25|407|V1.2");
        // The name is no part of the address, so changing it keeps what the device reported.
        QTest::newRow("renamed keeps the limits") << false << "name=West 2" << kept;
        QTest::newRow("moved loses them") << false << "device=21" << kReset;
        QTest::newRow("other channel") << false << "channel=3" << kReset;
        // Only the kind changes here: the form opens at Patch B, which stores channel 2, the
        // channel the unit already has.
        QTest::newRow("other kind") << true << "" << kReset;
    }
    // What the device reported belongs to the device at the stored address and kind.
    void reported()
    {
        QFETCH(bool, ir);
        QFETCH(QString, fields);
        QFETCH(QString, reported);
        storeReportingUnit();
        enter(QStringLiteral("1"), QStringLiteral("5"));
        QVERIFY(m_page->isExisting());
        if (ir)
            via(1)->click();
        fill(m_page, fields);
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), QString());
        QCOMPARE(reportedOf(1), reported);
    }

    // A save the database refuses keeps the old row and the page, and says so.
    void refused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("trigger");
        // Unit 1 is stored, so its save is an update; unit 0 is not, so its save is an insert.
        // Each trigger blocks just the statement its row leads to.
        QTest::newRow("update") << "1" << "before update on tbl_air_conditioner";
        QTest::newRow("insert") << "0" << "before insert on tbl_air_conditioner";
    }
    void refused()
    {
        QFETCH(QString, number);
        QFETCH(QString, trigger);
        storeReportingUnit();
        const QString before = rows(kRow);
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("create trigger refuse %1 begin select raise(abort, 'full'); end").arg(trigger)));
        enter(number, QStringLiteral("5"));
        // Every field differs from the stored unit, so even a partial write would change the rows
        // compared below.
        fill(m_page, QStringLiteral("name=Moved;subnet=2;device=22;channel=1"));
        SaveWatch watch;
        // The refused statement must log this warning: QtTest fails the test if an announced
        // message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        pressSave();
        QCOMPARE(watch.said(), QStringLiteral("The air conditioner could not be saved; nothing was changed"));
        QCOMPARE(watch.wentTo(), QString());
        QCOMPARE(rows(kRow), before);
        QCOMPARE(reportedOf(1), QStringLiteral("1|2|3|24|22|26|23|21|1|7F|30|16|25|407|V1.2"));
        // The typed text stays in the form, so the user can try again.
        QCOMPARE(text(m_page, "name"), QStringLiteral("Moved"));
    }

    // A unit deleted since the form was opened is not reported as saved.
    void goneSinceEntry()
    {
        storeReportingUnit();
        enter(QStringLiteral("1"), QStringLiteral("5"));
        // The page still takes the unit for an existing one. An update that matches no row is no
        // error in SQL, so no warning is announced here, yet the save must still be reported as
        // failed.
        QVERIFY(run(QStringLiteral("delete from tbl_air_conditioner")));
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), QStringLiteral("The air conditioner could not be saved; nothing was changed"));
        QCOMPARE(watch.wentTo(), QString());
        // Nor may the save bring the deleted unit back.
        QCOMPARE(rows(kRow), QString());
    }
};

QTEST_MAIN(TestAcInformation)
#include "tst_acinformation.moc"
