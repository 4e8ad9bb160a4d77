/*
 * Drives the energy meter tab of the room editor against a fresh project database. A typical test
 * calls loadRecord for room 4, puts texts into the fields and emits signalsPageLeave on the shared
 * g_broadcastSocket; that signal makes the tab write to tbl_power_meter, which the tests read back
 * as one joined text. A spy on signalsInformation tells a refused save from a silent one. The load
 * has to come before the leave, because the tab writes to the room it loaded last. Threshold,
 * price, unit and key handling are tested on the fields alone, without a stored row.
 */
#include "core/broadcastsocket.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/pagesettingroommanagerenergymeter.h"
#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The leave signal carries the page name, and only this one triggers the save: emptiedRemoves
// leaves "Rooms Manager" first and expects both rows untouched.
const QString kLeave = QStringLiteral("Edit Room");

// A three-phase "Devices" meter of room 4 with its tariff.
const char *kStoredRow = "insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id)"
                         " values(1,'2-2-2','30-31-32','','100-200-300','0.5-0.6-0.7-0.8','EUR',4)";

// Joins the seven columns with bars so that a whole row compares as one text. Columns an insert
// left out read as empty, so type 0 at 1/2 gives "0|1|2||||". The room is not part of the text,
// and "none" cannot be mistaken for a row because it has no bars.
QString storedRow(int roomId = 4)
{
    QVariantList row;
    if (!dbFirstRow(QStringLiteral("select type,subnet_id,device_id,channel,degree,ladder,price_unit from "
                                   "tbl_power_meter where room_id=?"),
                    {roomId}, row))
        return QStringLiteral("none");
    QStringList texts;
    for (const QVariant &value : row)
        texts << value.toString();
    return texts.join(QLatin1Char('|'));
}

// Counts the rows of all rooms. storedRow looks at one row of one room, so a duplicate or a row
// written under another room would only show here.
int rowCount()
{
    return dbValueInt(QStringLiteral("select count(*) as n from tbl_power_meter"), {}, QStringLiteral("n"));
}

// Fields in the order s1, d1, channel, s2, d2, s3, d3.
void fill(PageSettingRoomManagerEnergyMeter &tab, int type, const QStringList &fields)
{
    // The source is chosen before the texts are set, so nothing the click changes in the fields
    // can undo them.
    tab.sourceButton(type)->click();
    QLineEdit *edits[7] = {tab.subnetField(0), tab.deviceField(0), tab.channelField(), tab.subnetField(1),
                           tab.deviceField(1),  tab.subnetField(2), tab.deviceField(2)};
    // value(i) gives an empty text past the end of the list. {"1", "20"} therefore sets the first
    // address and clears the other five fields, including what loadRecord had put there.
    for (int i = 0; i < 7; ++i)
        edits[i]->setText(fields.value(i));
}

// Returns the seven address texts in the order of fill(), then four prices, the unit and three
// thresholds. This is not the column order of storedRow(). Hidden fields are read as well, so
// leftovers in the fields of an unchecked source fail a comparison.
QStringList shown(PageSettingRoomManagerEnergyMeter &tab)
{
    QStringList texts;
    for (QLineEdit *edit : {tab.subnetField(0), tab.deviceField(0), tab.channelField(), tab.subnetField(1),
                            tab.deviceField(1), tab.subnetField(2), tab.deviceField(2), tab.priceField(0),
                            tab.priceField(1), tab.priceField(2), tab.priceField(3), tab.unitField(),
                            tab.thresholdField(0), tab.thresholdField(1), tab.thresholdField(2)})
        texts << edit->text();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// "_data". initTestCase runs once at the start, init before every single row.
class TestEnergyMeterTab : public QObject
{
    Q_OBJECT

private slots:
    // German writes a decimal comma, so a price formatted through the default locale would come
    // out as "0,5" and fail the row comparisons.
    void initTestCase()
    {
        // The row's prices must keep their point whatever the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Each row starts with an empty meter table; a test that needs a stored meter inserts it
    // itself.
    void init() { QVERIFY(openFreshProjectDatabase()); }

    void save_data()
    {
        // True puts kStoredRow into room 4 before the tab loads, so the save has a row to replace;
        // false makes the save create one.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("fields");   // s1, d1, channel, s2, d2, s3, d3
        QTest::addColumn<QStringList>("tariff");   // p1..p4, unit, t1..t3 as typed; empty: the defaults
        QTest::addColumn<QString>("row");

        // Only the first address is kept for this source: channel, degree, ladder and unit stay
        // empty, which gives the four closing bars.
        QTest::newRow("orvo, new row") << false << 0 << QStringList{"1", "20"} << QStringList()
                                       << "0|1|20||||";
        // A change of kind leaves no tariff of the old kind behind.
        QTest::newRow("orvo over devices") << true << 0 << QStringList{"1", "20", "9", "8", "8"} << QStringList()
                                           << "0|1|20||||";
        // The three subnets are joined into one column and the three devices into another: 1, 1, 1
        // and 10, 11, 12 become "1-1-1" and "10-11-12". The tariff is not touched, so the loaded
        // one, EUR included, is written back.
        QTest::newRow("devices, three phases") << true << 1 << QStringList{"1", "10", "", "1", "11", "1", "12"}
                                               << QStringList() << "1|1-1-1|10-11-12||100-200-300|0.5-0.6-0.7-0.8|EUR";
        // Phases left empty are written as 0, so subnet 5 becomes "5-0-0". Without a stored row
        // the tariff is the tab's default.
        QTest::newRow("devices, one phase") << false << 1 << QStringList{"5", "6"} << QStringList()
                                            << "1|5-0-0|6-0-0||520-1200-2000|1.0-1.0-1.0-1.0|USD";
        // Prices are rounded to one decimal: 2.37 becomes 2.4 and 0.04 becomes 0.0. The check for
        // a usable price comes before the rounding, so 0.04 passes while a typed 0 in the next row
        // falls back to 1.0. Thresholds 800 and 600 are stored in that order, because the save
        // does not sort them.
        QTest::newRow("devices, tariff") << true << 1 << QStringList{"5", "6"}
                                         << QStringList{"2.37", "3", "0.04", "12.5", "KWD", "800", "600", "2000"}
                                         << "1|5-0-0|6-0-0||800-600-2000|2.4-3.0-0.0-12.5|KWD";
        // A field still focused when the editor is left has had no check yet: it is stored as it would show.
        QTest::newRow("devices, unchecked fields") << true << 1 << QStringList{"5", "6"}
                                                   << QStringList{"0", "", "-2", "x", "", "", "0", "7"}
                                                   << "1|5-0-0|6-0-0||1-1-7|1.0-1.0-1.0-1.0|USD";
        // The 7s belong to the second and third phase, which this source does not use, so they are
        // dropped together with the old tariff.
        QTest::newRow("3 phase meter over devices") << true << 2 << QStringList{"3", "4", "2", "7", "7", "7", "7"}
                                                    << QStringList() << "2|3|4|2|||";
    }
    // Fields of the checked source become the row the meter readers parse.
    void save()
    {
        QFETCH(bool, stored);
        QFETCH(int, type);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, tariff);
        QFETCH(QString, row);
        // The insert must come before loadRecord, which reads the row into the fields.
        if (stored)
            QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(kStoredRow)));
        PageSettingRoomManagerEnergyMeter tab;
        // Needed even when no row is stored: it tells the tab which room the later leave belongs
        // to. The fields are filled afterwards, since loading overwrites them.
        tab.loadRecord(4);
        fill(tab, type, fields);
        // An empty list leaves the tariff as the load showed it.
        if (!tariff.isEmpty()) {
            QLineEdit *edits[8] = {tab.priceField(0), tab.priceField(1), tab.priceField(2), tab.priceField(3),
                                   tab.unitField(), tab.thresholdField(0), tab.thresholdField(1),
                                   tab.thresholdField(2)};
            // at(i) needs all eight texts, unlike value(i) in fill(). setText does not emit
            // editingFinished, so the checks made on finishing an edit have not run when the page
            // is left.
            for (int i = 0; i < 8; ++i)
                edits[i]->setText(tariff.at(i));
        }
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        // No event loop runs between this emit and the read below, so the tab has to write inside
        // the emit.
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), row);
        // A save over a stored meter must replace the row, not add a second one for the room.
        QCOMPARE(rowCount(), 1);
        QCOMPARE(info.size(), 0);
        // The room is forgotten: a second leave without a load writes nothing.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_power_meter")));
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(rowCount(), 0);
    }

    void partial_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("orvo, device empty") << 0 << QStringList{"1", ""};
        // An address of 0 counts as missing, just like an empty text.
        QTest::newRow("orvo, device 0") << 0 << QStringList{"1", "0"};
        // An empty first address is not enough to remove the meter while other phases are filled;
        // the entry counts as partial.
        QTest::newRow("devices, first address missing") << 1 << QStringList{"", "", "", "1", "11", "1", "12"};
        // A typed second phase is not dropped for want of the third.
        QTest::newRow("devices, third address missing") << 1 << QStringList{"1", "10", "", "1", "11", "1", ""};
        // This source needs the channel too; subnet 3 and device 4 alone do not make a whole
        // entry.
        QTest::newRow("3 phase meter, no channel") << 2 << QStringList{"3", "4", ""};
    }
    // A partly filled entry keeps the stored row and says it was not saved.
    void partial()
    {
        QFETCH(int, type);
        QFETCH(QStringList, fields);
        QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(kStoredRow)));
        const QString before = storedRow();
        PageSettingRoomManagerEnergyMeter tab;
        tab.loadRecord(4);
        fill(tab, type, fields);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), before);
        // Exactly one message per refused save. The text is only searched for "not saved", so the
        // rest of the wording may change.
        QCOMPARE(info.size(), 1);
        QVERIFY(info.first().first().toString().contains(QStringLiteral("not saved")));
    }

    // Only emptied address fields of the checked source remove the meter; other pages write nothing.
    void emptiedRemoves()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QString::fromLatin1(kStoredRow)));
        // A meter in room 5 shows that the removal is limited to the loaded room.
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,room_id) values(0,'1','2',5)")));
        PageSettingRoomManagerEnergyMeter tab;
        tab.loadRecord(4);
        // With source 0 checked only the first address counts. The texts of phases two and three
        // belong to another source, so this entry is empty rather than partial.
        fill(tab, 0, {"", "", "", "1", "11", "1", "12"});
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        // Leaving another page neither writes nor forgets the room: the next leave still removes
        // the row of room 4.
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Rooms Manager"));
        QCOMPARE(rowCount(), 2);
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), QStringLiteral("none"));
        QCOMPARE(storedRow(5), QStringLiteral("0|1|2||||"));
        QCOMPARE(info.size(), 0);
        // Entering again shows "Orvo" with empty fields and the default tariff.
        tab.loadRecord(4);
        QVERIFY(tab.sourceButton(0)->isChecked());
        QCOMPARE(shown(tab), (QStringList{"", "", "", "", "", "", "", "1.0", "1.0", "1.0", "1.0", "USD", "520",
                                          "1200", "2000"}));
    }

    void load_data()
    {
        QTest::addColumn<QString>("values");  // type, subnet, device, channel, degree, ladder, unit
        QTest::addColumn<int>("checked");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("devices, three phases")
            << "1|1-1-1|10-11-12||200-400-600|0.8-1.1-1.5-2.0|EUR" << 1
            << QStringList{"1", "10", "", "1", "11", "1", "12", "0.8", "1.1", "1.5", "2.0", "EUR", "200", "400", "600"};
        // Phases count only when both further addresses are whole.
        QTest::newRow("devices, one phase") << "1|3-4-0|5-6-7||520-1200-2000|1.0-1.0-1.0-1.0|" << 1
                                            << QStringList{"3", "5", "", "", "", "", "", "1.0", "1.0", "1.0", "1.0",
                                                           "", "520", "1200", "2000"};
        // Texts that are not numbers read as 0: subnet "x" shows "0" and the ladder "abc" gives
        // four times "0.0". In "7-a-3" the second device is no number, so phases two and three
        // stay empty. The single degree "5" fills the first threshold and leaves the others at 0.
        QTest::newRow("devices, garbage") << "1|x|7-a-3||5|abc|USD" << 1
                                          << QStringList{"0", "7", "", "", "", "", "", "0.0", "0.0", "0.0", "0.0",
                                                         "USD", "5", "0", "0"};
        // The stored tariff is ignored for this source; the tariff fields, hidden here, hold the
        // defaults.
        QTest::newRow("3 phase meter") << "2|3|4|2|1-2-3|9.0-9.0-9.0-9.0|EUR" << 2
                                       << QStringList{"3", "4", "2", "", "", "", "", "1.0", "1.0", "1.0", "1.0", "USD",
                                                      "520", "1200", "2000"};
        // A type outside the known ones falls back to source 0. The device field cuts 300 to 255,
        // and channel 5 is filled in although its field is hidden.
        QTest::newRow("unknown type") << "7|12|300|5||| " << 0
                                      << QStringList{"12", "255", "5", "", "", "", "", "1.0", "1.0", "1.0", "1.0",
                                                     "USD", "520", "1200", "2000"};
    }
    // A stored row shows its source with its fields; only that source's fields are visible.
    void load()
    {
        QFETCH(QString, values);
        QFETCH(int, checked);
        QFETCH(QStringList, fields);
        // split keeps empty parts, so each row yields the seven values that the insert binds in
        // column order.
        const QStringList v = values.split(QLatin1Char('|'));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,"
                           "room_id) values(?,?,?,?,?,?,?,4)"),
            {v.at(0).toInt(), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6).trimmed()}));
        PageSettingRoomManagerEnergyMeter tab;
        tab.loadRecord(4);
        QVERIFY(tab.sourceButton(checked)->isChecked());
        QCOMPARE(shown(tab), fields);
        // isHidden tells whether a field was hidden explicitly. The tab itself is not shown here,
        // so isVisible would be false for every field.
        QCOMPARE(tab.channelField()->isHidden(), checked != 2);
        QCOMPARE(tab.subnetField(1)->isHidden(), checked != 1);
        QCOMPARE(tab.priceField(0)->isHidden(), checked != 1);
        QVERIFY(!tab.subnetField(0)->isHidden());
    }

    void thresholds_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QStringList>("after");
        // The lower threshold gives way: 800 is above 600, so t1 becomes 600 and t2 stays.
        QTest::newRow("t1 above t2") << QStringList{"800", "600", "2000"} << 0 << QStringList{"600", "600", "2000"};
        QTest::newRow("t1 above t2, t3 edited") << QStringList{"800", "600", "2000"} << 2
                                                << QStringList{"600", "600", "2000"};
        QTest::newRow("t2 above t3") << QStringList{"100", "900", "500"} << 2 << QStringList{"100", "500", "500"};
        // One pass: t1 stays above the repaired t2 until the next check.
        QTest::newRow("no second pass") << QStringList{"700", "900", "500"} << 2 << QStringList{"700", "500", "500"};
        QTest::newRow("below 1") << QStringList{"0", "900", "2000"} << 0 << QStringList{"1", "900", "2000"};
        // The bound of 255 belongs to the address fields; a threshold has no such limit.
        QTest::newRow("above 255 stays") << QStringList{"520", "1200", "99999"} << 1
                                         << QStringList{"520", "1200", "99999"};
    }
    // Finishing a threshold edit repairs the order once.
    void thresholds()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, edited);
        QFETCH(QStringList, after);
        PageSettingRoomManagerEnergyMeter tab;
        // All three texts are in place before the single signal, so the check sees the complete
        // set.
        for (int i = 0; i < 3; ++i)
            tab.thresholdField(i)->setText(typed.at(i));
        // Emitted by hand because setText does not do it. The pair t1, t2 is compared before t2,
        // t3: 700, 900, 500 passes the first comparison, and only then is 900 lowered to 500.
        emit tab.thresholdField(edited)->editingFinished();
        QCOMPARE((QStringList{tab.thresholdField(0)->text(), tab.thresholdField(1)->text(),
                              tab.thresholdField(2)->text()}),
                 after);
    }

    // Left price and unit fields get their defaults back; addresses stop at 255.
    void fieldRules()
    {
        PageSettingRoomManagerEnergyMeter tab;
        tab.priceField(1)->clear();
        emit tab.priceField(1)->editingFinished();
        QCOMPARE(tab.priceField(1)->text(), QStringLiteral("1.0"));
        // A negative price is replaced by the default, not by its amount.
        tab.priceField(2)->setText(QStringLiteral("-3"));
        emit tab.priceField(2)->editingFinished();
        QCOMPARE(tab.priceField(2)->text(), QStringLiteral("1.0"));
        tab.unitField()->clear();
        emit tab.unitField()->editingFinished();
        QCOMPARE(tab.unitField()->text(), QStringLiteral("USD"));
        QTest::keyClicks(tab.subnetField(2), QStringLiteral("300"));
        QCOMPARE(tab.subnetField(2)->text(), QStringLiteral("255"));
    }

    // Inside the editor, Escape in a field would hide the whole tab until the next entry.
    void escapeKeepsTheTab()
    {
        QWidget editor;
        auto *layout = new QVBoxLayout(&editor);
        // The tab is on the heap because adding it to the layout makes the editor its parent,
        // which then deletes it.
        auto *tab = new PageSettingRoomManagerEnergyMeter;
        layout->addWidget(tab);
        editor.show();
        // The tab must really be on screen first, otherwise isVisible below would be false
        // whatever the key did.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The key goes to a field, not to the tab: a key that a widget leaves unhandled is passed
        // on to its parent.
        QTest::keyClick(tab->unitField(), Qt::Key_Escape);
        QVERIFY(tab->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that widgets need.
QTEST_MAIN(TestEnergyMeterTab)
#include "tst_energymetertab.moc"
