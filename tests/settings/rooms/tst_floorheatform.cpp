/*
 * Tests the floor heating form, which keeps its units in tbl_air_conditioner as type 0. Before
 * every row init rebuilds the database, the form and a SaveWatch that records messages and page
 * changes. A test enters the form with a unit number and a room, changes fields, clicks the button
 * and compares the complete stored row as text. The central rule is that a save keeps what the
 * device reported while the address stays the same, and clears it for a new, moved or converted
 * unit.
 */
#include "core/globals.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanagerfloorheatinformation.h"
#include "storage/projectlist.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>

#include <memory>
#include <QtTest>

namespace {

// The order of these columns fixes the expected texts: type, name and address first, then the 13
// values from status to room_temperature, then the hide setting, original_type and version.
const char kColumns[] =
    "air_conditioner_type, remark, subnet_id, device_id, channel, status, mode, speed, current_temperature, "
    "current_cool_temperature, current_heat_temperature, current_auto_temperature, current_dry_temperature, "
    "temperature_unit, function, high_limit, low_limit, room_temperature, room_temperature_type, original_type, "
    "version";

// Room 5: number 2 with what its tile learnt from the device. Room 6: number 3
// with channel 0. Room 7: number 3 stored as another kind of unit.
const char kProject[] =
    "insert into tbl_air_conditioner(air_conditioner_no, air_conditioner_type, remark, subnet_id, device_id, channel,"
    " status, mode, speed, current_temperature, current_cool_temperature, current_heat_temperature,"
    " current_auto_temperature, current_dry_temperature, temperature_unit, function, high_limit, low_limit,"
    " room_temperature, room_temperature_type, original_type, version, room_id) values"
    " (2, 0, 'Tiles', 1, 20, 2, 1, 3, 0, 22, 0, 24, 0, 0, 1, 'F1', '35', '5', 21, 2, 77, 'V2.1', 5),"
    " (3, 0, 'Loft', 1, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 0, 0, 0, '', 6),"
    " (3, 1, 'Odd', 1, 22, 1, 1, 0, 0, 20, 0, 0, 0, 0, 0, 'F9', '30', '10', 19, 0, 5, 'V1', 7)";

// The 13 values from status to room_temperature of the unit in room 5, as inserted above.
const QString kKept = QStringLiteral("1 3 0 22 0 24 0 0 1 F1 35 5 21");
// The same 13 columns after a reset. The four blanks before the last 0 are separators around three
// empty texts: function, high_limit and low_limit. Changing the spacing breaks the comparison.
const QString kReset = QStringLiteral("0 0 0 0 0 0 0 0 0    0");

// A unit is identified by room and number together, since number 3 exists in rooms 6 and 7. An
// empty version leaves a trailing blank, which is why some expected rows end in one.
QString storedRow(int roomId, int number)
{
    return FormFixture::rows(QStringLiteral("select %1 from tbl_air_conditioner where room_id = %2 and air_conditioner_no = %3")
                      .arg(QLatin1String(kColumns))
                      .arg(roomId)
                      .arg(number), QLatin1Char(' '));
}

} // namespace

class TestFloorHeatForm : public QObject
{
    Q_OBJECT

private:
    PageSettingRoomManagerFloorHeatInformation *m_page = nullptr;
    // Records the messages and page changes of one test row; save and refusedSave read it after
    // the click.
    std::unique_ptr<FormFixture::SaveWatch> m_watch;

    // Looks the field up by its object name. findChild gives null for an unknown name, so these
    // names must match the ones the form sets.
    QtMaterialLineEdit *field(const char *name) { return m_page->findChild<QtMaterialLineEdit *>(name); }
    QtMaterialCheckBox *hideBox() { return m_page->findChild<QtMaterialCheckBox *>(); }

    void fill(const QStringList &texts, bool hide)
    {
        // The order of the texts in the data rows. "floorHeatNo" holds the channel column, not the
        // number the form is entered with: unit 3 of room 6 shows "0" there.
        const char *names[] = {"name", "subnetId", "deviceId", "floorHeatNo"};
        for (int i = 0; i < 4; ++i) {
            // "=" leaves the shown text alone, whereas an empty text clears the field.
            if (texts.at(i) != QLatin1String("="))
                field(names[i])->setText(texts.at(i));
        }
        hideBox()->setChecked(hide);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FormFixture::setUpProject());
    }

    void init()
    {
        // The rows must be there before a test enters the form, because entering reads them.
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(FormFixture::run(QLatin1String(kProject)));
        m_page = new PageSettingRoomManagerFloorHeatInformation(QStringLiteral("Floor Heat Information"),
                                                                QStringLiteral("Floor Heat Information"));
        m_watch = std::make_unique<FormFixture::SaveWatch>();
    }

    void cleanup()
    {
        // Taken down in the reverse order of init, so the watch is gone before the page.
        m_watch.reset();
        delete m_page;
    }

    void entry_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("shown");  // name|subnet|device|number|hide|existing
        // Number 3 exists in rooms 6 and 7 but not in room 5, so the form opens empty and counts
        // as new.
        QTest::newRow("new number") << "3" << "5" << "||||0|0";
        // Any room_temperature_type above 0 checks the box.
        QTest::newRow("stored") << "2" << "5" << "Tiles|1|20|2|1|1";
        // The other way round: number 2 exists, but only in room 5.
        QTest::newRow("same number, other room") << "2" << "6" << "||||0|0";
        // A stored 0 is shown as it is, and a save will refuse it.
        QTest::newRow("channel 0") << "3" << "6" << "Loft|1|21|0|0|1";
    }

    void entry()
    {
        QFETCH(QString, number);
        QFETCH(QString, room);
        QFETCH(QString, shown);
        // A previous entry's texts must not survive.
        FormFixture::enterShown(*m_page, QStringLiteral("2"), QStringLiteral("5"));
        // The signal is sent directly, while the page is still shown from the first entry.
        emit g_broadcastSocket.signalsPageEnter(number, room);
        // QString::number turns the two booleans into "0" or "1", the last two parts of the
        // expected text.
        const QString fields = QStringList{field("name")->text(), field("subnetId")->text(),
                                           field("deviceId")->text(), field("floorHeatNo")->text(),
                                           QString::number(hideBox()->isChecked()),
                                           QString::number(m_page->isExisting())}
                                   .join(QLatin1Char('|'));
        QCOMPARE(fields, shown);
    }

    // An entry while another page is shown changes nothing.
    void hiddenEntryIgnored()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("2"), QStringLiteral("5"));
        m_page->hide();
        // Number 3 is new in room 5, so an entry that got through would empty the name field.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("3"), QStringLiteral("5"));
        QCOMPARE(field("name")->text(), QStringLiteral("Tiles"));
    }

    void save_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("texts");  // name, subnet, device, number; "=" keeps the shown text
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("row");  // the row afterwards
        const QString incomplete = QStringLiteral("Please input the complete content!");
        // What must remain after a refused save: the inserted row, including its
        // room_temperature_type of 2. A save would have written 1 or 0 there.
        const QString storedTiles = QStringLiteral("0 Tiles 1 20 2 ") + kKept + QStringLiteral(" 2 77 V2.1");
        QTest::newRow("no name") << "2" << "5" << QStringList{"", "=", "=", "="} << true << incomplete << storedTiles;
        // 0 is refused as an address in the same way as an empty text.
        QTest::newRow("device 0") << "2" << "5" << QStringList{"=", "=", "0", "="} << true << incomplete
                                  << storedTiles;
        QTest::newRow("no number") << "2" << "5" << QStringList{"=", "=", "=", ""} << true << incomplete
                                   << storedTiles;
        QTest::newRow("stored channel 0 unchanged") << "3" << "6" << QStringList{"=", "=", "=", "="} << false
                                                    << incomplete << "0 Loft 1 21 0 " + kReset + " 0 0 ";
        // No row exists yet, so the save inserts one with a cleared state; the checked box is
        // stored as 1.
        QTest::newRow("new") << "3" << "5" << QStringList{"Bath", "1", "22", "1"} << true << QString()
                             << "0 Bath 1 22 1 " + kReset + " 1 0 ";
        // A rename keeps what the device reported; the box follows the check.
        QTest::newRow("renamed") << "2" << "5" << QStringList{"Floor", "=", "=", "="} << false << QString()
                                 << "0 Floor 1 20 2 " + kKept + " 0 77 V2.1";
        // Another device or another number on it: what was reported belongs to the old one.
        QTest::newRow("moved device") << "2" << "5" << QStringList{"=", "=", "21", "="} << true << QString()
                                      << "0 Tiles 1 21 2 " + kReset + " 1 0 ";
        // The field cuts 999 to 255. That differs from the stored 2, so the unit counts as moved
        // and its state is cleared.
        QTest::newRow("moved number") << "2" << "5" << QStringList{"=", "=", "=", "999"} << true << QString()
                                      << "0 Tiles 1 20 255 " + kReset + " 1 0 ";
        // A row of another kind becomes a floor heating with a fresh state.
        QTest::newRow("other kind") << "3" << "7" << QStringList{"=", "=", "=", "="} << false << QString()
                                    << "0 Odd 1 22 1 " + kReset + " 0 0 ";
    }

    void save()
    {
        QFETCH(QString, number);
        QFETCH(QString, room);
        QFETCH(QStringList, texts);
        QFETCH(bool, hide);
        QFETCH(QString, message);
        QFETCH(QString, row);
        // The entry comes before fill(), because it overwrites the fields and provides the texts
        // that "=" keeps.
        FormFixture::enterShown(*m_page, number, room);
        fill(texts, hide);
        m_page->findChild<QtMaterialFlatButton *>()->click();
        QCOMPARE(storedRow(room.toInt(), number.toInt()), row);
        // An empty message stands for a successful save, which stays silent and returns to the
        // room editor with the room's id.
        if (message.isEmpty()) {
            QCOMPARE(m_watch->information.size(), 0);
            QCOMPARE(m_watch->wentTo(), QStringLiteral("Edit Room|Edit Room|%1|0").arg(room));
        } else {
            // A refused save gives exactly one message and does not leave the form.
            QCOMPARE(m_watch->information.size(), 1);
            QCOMPARE(m_watch->information.at(0).at(0).toString(), message);
            QCOMPARE(m_watch->navigation.size(), 0);
        }
    }

    // A save the database refuses keeps the old row, says so and stays on the form with its texts.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("trigger");
        // Unit 2 exists in room 5, so its save is an update; unit 3 does not, so its save is an
        // insert. The trigger has to match that statement.
        QTest::newRow("update") << "2" << "update";
        QTest::newRow("insert") << "3" << "insert";
    }

    void refusedSave()
    {
        QFETCH(QString, number);
        QFETCH(QString, trigger);
        // raise(abort) makes SQLite fail the statement and undo its changes, which lets the test
        // provoke a write error on demand.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create trigger refuse before %1 on tbl_air_conditioner"
                                      " begin select raise(abort, 'full'); end")
                           .arg(trigger)));
        // The whole table in a fixed order, so a change to a unit of another room would show as
        // well.
        const QString before = FormFixture::rows(QStringLiteral("select * from tbl_air_conditioner order by id"), QLatin1Char(' '));
        FormFixture::enterShown(*m_page, number, QStringLiteral("5"));
        fill({"Moved", "3", "30", "1"}, false);
        m_page->findChild<QtMaterialFlatButton *>()->click();
        QCOMPARE(FormFixture::rows(QStringLiteral("select * from tbl_air_conditioner order by id"), QLatin1Char(' ')), before);
        QCOMPARE(m_watch->information.size(), 1);
        QCOMPARE(m_watch->information.at(0).at(0).toString(),
                 QStringLiteral("The floor heating could not be saved; nothing was changed"));
        QCOMPARE(m_watch->navigation.size(), 0);
        // The typed texts stay, so the user can try again without entering them anew.
        QCOMPARE(field("name")->text(), QStringLiteral("Moved"));
    }

    // Every address field takes digits only: a typed "-1" must not reach the bus as 255.
    void addressFieldsDigitsOnly()
    {
        // A new unit starts with empty fields. With a stored one the keys would be added to the
        // text already there.
        FormFixture::enterShown(*m_page, QStringLiteral("3"), QStringLiteral("5"));
        for (const char *name : {"subnetId", "deviceId", "floorHeatNo"}) {
            QTest::keyClicks(field(name), QStringLiteral("-1"));
            QCOMPARE(field(name)->text(), QStringLiteral("1"));
        }
    }
};

// The form consists of widgets, so the test needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestFloorHeatForm)
#include "tst_floorheatform.moc"
