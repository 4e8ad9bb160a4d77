/*
 * Checks the form of a VOQ point: its presets per kind, the repair of its ranges, and the way
 * between its fields and tbl_voq. One page serves the whole run while init() opens a fresh
 * database for each test, so a test first calls enter() to reset the form for point 4 in room 5.
 * It then sets the kind, fills the texts and, where it saves, compares the stored row, the message
 * and the page change. The kind has to come before the texts, since a change of kind writes
 * presets over them.
 */
#include "frame/manageritem.h"
#include "material/qtmaterialflatbutton.h"
#include "settings/rooms/pagesettingroommanagervoqinformation.h"
#include "tests/settings/rooms/formfixture.h"

using namespace FormFixture;

namespace {

// Sets the column order of the expected rows, which rows() joins with "|". In
// "4|4|Gate|voq_01|1|2|3||0|0|0|0|||5" the unit, open and close are empty and the last 5 is the
// room.
const QString kRow = QStringLiteral(
    "select voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,measure_high,"
    "min_value,max_value,open,close,room_id from tbl_voq order by voq_id");

} // namespace

class TestVoqInformation : public QObject
{
    Q_OBJECT

private:
    // Lives from initTestCase() to cleanupTestCase(), so field texts and the chosen kind outlast a
    // test until the next enter().
    PageSettingRoomManagerVOQInformation *m_page = nullptr;

    QComboBox *type() { return m_page->findChild<QComboBox *>(QStringLiteral("type")); }
    // Presses the first flat button found below the page, so Save has to stay the first one.
    void pressSave() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpProject());
        m_page = new PageSettingRoomManagerVOQInformation(QStringLiteral("VOQ Information"),
                                                          QStringLiteral("VOQ Information"));
        m_page->show();
    }
    void cleanupTestCase() { delete m_page; }
    void init() { QVERIFY(openFreshProjectDatabase()); }

    void save_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("row");  // empty: nothing stored
        // The cases append to this text. The fields are set from left to right, so a repeated name
        // replaces the earlier value: with "channel=0" added, channel 3 becomes 0.
        const QString address = QStringLiteral("name=Gate;subnet=1;device=2;channel=3;");
        const QString incomplete = QStringLiteral("Please input the complete content!");
        QTest::newRow("new 0-10V point keeps its presets")
            << 0 << address << "" << "4|0|Gate|voq_01|1|2|3|V|0|10|0|10|||5";
        // Same address as above, but the change to kind 1 turns the unit into mA and the value
        // range into 4 to 20; the measure range stays 0 to 10.
        QTest::newRow("4-20mA presets") << 1 << address << "" << "4|1|Gate|voq_01|1|2|3|mA|0|10|4|20|||5";
        // Only minValue is left at its preset, so the stored value range is 0 to 8.
        QTest::newRow("typed ranges") << 0 << address + "unit=bar;measureLow=1.5;measureHigh=6;maxValue=8" << ""
                                      << "4|0|Gate|voq_01|1|2|3|bar|1.5|6|0|8|||5";
        // A minus slipped past the keyboard reads as no address, never as 255.
        QTest::newRow("minus subnet") << 0 << address + "subnet=-1" << incomplete << "";
        QTest::newRow("no name") << 2 << address + "name=" << incomplete << "";
        QTest::newRow("channel 0") << 2 << address + "channel=0" << incomplete << "";
        // The presets fill all the ranges, so the emptied unit alone causes the refusal.
        QTest::newRow("range without unit") << 0 << address + "unit=" << incomplete << "";
        QTest::newRow("empty measure high") << 1 << address + "measureHigh=" << incomplete << "";
        // Complete but the wrong way round, 8 to 5, so it gets the range message instead of the
        // one for missing content.
        QTest::newRow("inverted measure") << 0 << address + "measureLow=8;measureHigh=5"
                                          << "Please input a valid range value!" << "";
        // The lower value has to be strictly below the upper one: 12 to 12 is refused.
        QTest::newRow("equal values") << 1 << address + "minValue=12;maxValue=12" << "Please input a valid range value!"
                                      << "";
        // Hidden fields of other kinds are not stored.
        QTest::newRow("temperature sensor") << 2 << address + "unit=C;open=x" << "" << "4|2|Gate|voq_01|1|2|3||0|0|0|0|||5";
        // This kind needs both texts; open alone is not enough.
        QTest::newRow("digital input without close") << 3 << address + "open=Open" << incomplete << "";
        QTest::newRow("digital input") << 3 << address + "open=Open;close=Shut" << ""
                                       << "4|3|Gate|voq_01|1|2|3||0|0|0|0|Open|Shut|5";
        QTest::newRow("digital output") << 4 << address << "" << "4|4|Gate|voq_01|1|2|3||0|0|0|0|||5";
        // The reset form has the unit V, but the change to kind 5 empties it, so the address alone
        // is incomplete until a unit is typed.
        QTest::newRow("analog output clears the unit") << 5 << address << incomplete << "";
        QTest::newRow("analog output") << 5 << address + "unit=%" << "" << "4|5|Gate|voq_01|1|2|3|%|0|0|0|0|||5";
    }
    // Field texts of a new point 4 in room 5 give a message or exactly one row.
    void save()
    {
        QFETCH(int, kind);
        QFETCH(QString, fields);
        QFETCH(QString, said);
        QFETCH(QString, row);
        enter(QStringLiteral("4"), QStringLiteral("5"));
        // Comes before fill(), because the presets of the new kind would otherwise replace the
        // texts of the case.
        type()->setCurrentIndex(kind);
        fill(m_page, fields);
        // Made only now, so that it sees what Save causes and nothing from entering or filling the
        // form.
        SaveWatch watch;
        pressSave();
        QCOMPARE(watch.said(), said);
        QCOMPARE(rows(kRow), row);
        // A refused save must not leave the page, so an empty row goes with an empty page change.
        QCOMPARE(watch.wentTo(), row.isEmpty() ? QString() : QStringLiteral("Edit Room|Edit Room|5|0"));
    }

    // A kind change overwrites what was typed with its presets.
    void presetsOverwrite()
    {
        enter(QStringLiteral("4"), QStringLiteral("5"));
        // Differs from the presets of kinds 0 and 1 in every field, so a text that is not
        // overwritten shows up.
        fill(m_page, QStringLiteral("unit=bar;measureLow=2;measureHigh=7;minValue=1;maxValue=9"));
        type()->setCurrentIndex(1);
        QCOMPARE(QStringList({text(m_page, "unit"), text(m_page, "measureLow"), text(m_page, "measureHigh"),
                              text(m_page, "minValue"), text(m_page, "maxValue")}),
                 QStringList({"mA", "0", "10", "4", "20"}));
        // Going back does not bring the typed values back: the form gets the volt presets, 0 to
        // 10.
        type()->setCurrentIndex(0);
        QCOMPARE(QStringList({text(m_page, "unit"), text(m_page, "minValue"), text(m_page, "maxValue")}),
                 QStringList({"V", "0", "10"}));
        // No range field is shown for this kind, only the unit, which starts empty.
        type()->setCurrentIndex(5);
        QCOMPARE(text(m_page, "unit"), QString());
        QCOMPARE(shownEdits(m_page), (QStringList{"name", "subnet", "device", "channel", "unit"}));
    }

    void repairs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fields");
        // Left empty where the cap has to act on the changed text alone, before the field is left.
        QTest::addColumn<QString>("finished");  // the field whose editing ends
        QTest::addColumn<QString>("expected");  // measureLow|measureHigh|minValue|maxValue
        // 25 is cut to 20 without any end of editing.
        QTest::newRow("20 mA is the top") << 1 << "maxValue=25" << "" << "0|10|4|20";
        QTest::newRow("10 V is the top") << 0 << "maxValue=11" << "" << "0|10|0|10";
        QTest::newRow("below 4 mA") << 1 << "minValue=2" << "minValue" << "0|10|4|20";
        // The field just left keeps its 15. The minimum, also 15, is no longer below it and falls
        // back to 4, the bottom of the kind.
        QTest::newRow("min not below max, mA") << 1 << "minValue=15;maxValue=15" << "maxValue" << "0|10|4|15";
        QTest::newRow("negative volts") << 0 << "minValue=-3" << "minValue" << "0|10|0|10";
        // The same rule in volts: 5 stays, and the minimum 9 drops to 0.
        QTest::newRow("min not below max, V") << 0 << "minValue=9;maxValue=5" << "maxValue" << "0|10|0|5";
        QTest::newRow("measure low not below high") << 0 << "measureLow=10" << "measureLow" << "0|10|0|10";
        // An emptied field becomes 0 and does not return to its preset 10.
        QTest::newRow("empty measure high") << 0 << "measureHigh=" << "measureHigh" << "0|0|0|10";
        // Other kinds leave the hidden range fields alone.
        QTest::newRow("digital output") << 4 << "minValue=-3" << "minValue" << "0|10|-3|10";
    }
    // The caps while typing and the repairs when a range field is left.
    void repairs()
    {
        QFETCH(int, kind);
        QFETCH(QString, fields);
        QFETCH(QString, finished);
        QFETCH(QString, expected);
        enter(QStringLiteral("4"), QStringLiteral("5"));
        type()->setCurrentIndex(kind);
        fill(m_page, fields);
        // Filling a field does not end its editing, so the signal that QLineEdit sends on leaving
        // or Return is emitted by hand.
        if (!finished.isEmpty())
            emit m_page->findChild<QLineEdit *>(finished)->editingFinished();
        QCOMPARE(QStringList({text(m_page, "measureLow"), text(m_page, "measureHigh"), text(m_page, "minValue"),
                              text(m_page, "maxValue")})
                     .join(QLatin1Char('|')),
                 expected);
    }

    void entry_data()
    {
        QTest::addColumn<QString>("stored");  // values of voq_type..close for point 4 of room 5
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");  // name|icon|subnet|device|channel|unit|mLow|mHigh|min|max|open|close
        QTest::addColumn<QStringList>("edits");
        const QStringList analog{"name", "subnet", "device", "channel", "unit", "measureLow", "measureHigh",
                                 "minValue", "maxValue"};
        // No row: the reset form of a new point.
        QTest::newRow("new") << "" << 0 << "|voq_01||||V|0|10|0|10||" << analog;
        // The stored texts win over the presets of the kind.
        QTest::newRow("4-20mA") << "1,'Flow','voq_03',1,2,3,'l/h',0,50,6,18,'',''" << 1
                                << "Flow|voq_03|1|2|3|l/h|0.0|50.0|6.0|18.0||" << analog;
        // The cap also holds on loading: the stored 25 appears as 20. The texts that come
        // unchanged from the row have one decimal, such as 10.0.
        QTest::newRow("stored max above the top") << "1,'Flow','voq_03',1,2,3,'mA',0,10,4,25,'',''" << 1
                                                  << "Flow|voq_03|1|2|3|mA|0.0|10.0|4.0|20||" << analog;
        // The zeros stored for the ranges are not loaded for this kind; the hidden fields keep the
        // V and 0 to 10 of the reset form. The list of edits is compared in order, with close
        // before open.
        QTest::newRow("digital input") << "3,'Door','voq_02',1,2,3,'',0,0,0,0,'Open','Shut'" << 3
                                       << "Door|voq_02|1|2|3|V|0|10|0|10|Open|Shut"
                                       << QStringList{"name", "subnet", "device", "channel", "close", "open"};
        // Of the unit and ranges only the unit is taken from the row, because this kind shows no
        // range fields.
        QTest::newRow("analog output") << "5,'Valve','voq_04',1,2,3,'%',0,0,0,0,'',''" << 5
                                       << "Valve|voq_04|1|2|3|%|0|10|0|10||" << QStringList{"name", "subnet", "device", "channel", "unit"};
        // An unknown kind opens as 0-10V with only the address filled.
        QTest::newRow("kind out of range") << "9,'Odd','voq_05',1,2,3,'bar',1,2,3,4,'a','b'" << 0
                                           << "Odd|voq_05|1|2|3|V|0|10|0|10||" << analog;
        // A channel stored as 0 is shown as it is, for Save to refuse.
        QTest::newRow("channel 0") << "4,'Relay','voq_01',1,2,0,'',0,0,0,0,'',''" << 4
                                   << "Relay|voq_01|1|2|0|V|0|10|0|10||" << QStringList{"name", "subnet", "device", "channel"};
    }
    // A stored row becomes the form's fields, the kind set before the texts.
    void entry()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(QStringList, edits);
        if (!stored.isEmpty())
            QVERIFY(run(QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,"
                                       "channel,unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                                       "values(4,%1,5)")
                            .arg(stored)));
        // Whatever an earlier visit left is gone.
        enter(QStringLiteral("9"), QStringLiteral("5"));
        // Kind 3 shows open and close, so the texts typed next leave something in fields that most
        // kinds hide. Point 9 is not stored, so nothing here comes from a row.
        type()->setCurrentIndex(3);
        fill(m_page, QStringLiteral("name=old;subnet=7;open=x;close=y"));
        enter(QStringLiteral("4"), QStringLiteral("5"));
        QCOMPARE(type()->currentIndex(), kind);
        QStringList texts{text(m_page, "name"), m_page->iconTile()->iconName()};
        for (const char *name : {"subnet", "device", "channel", "unit", "measureLow", "measureHigh", "minValue",
                                 "maxValue", "open", "close"})
            texts << text(m_page, name);
        QCOMPARE(texts.join(QLatin1Char('|')), shown);
        QCOMPARE(shownEdits(m_page), edits);
    }

    // Saving an existing point replaces its row; one that fails keeps the old row and the page.
    void replaceAndFailure()
    {
        // Leaves out the ranges and the open and close texts; the saved row has 0 and empty texts
        // there.
        QVERIFY(run(QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,"
                                   "channel,unit,room_id) values(4,5,'Valve','voq_04',1,2,3,'%',5)")));
        enter(QStringLiteral("4"), QStringLiteral("5"));
        fill(m_page, QStringLiteral("name=Valve 2"));
        {
            // The block ends this watch before the failing save gets its own, so the second one
            // starts empty.
            SaveWatch watch;
            pressSave();
            QCOMPARE(rows(kRow), QStringLiteral("4|5|Valve 2|voq_04|1|2|3|%|0|0|0|0|||5"));
        }
        // Saving a stored point goes through an insert as well, so refusing inserts is enough to
        // make it fail. The old row must still be there afterwards.
        QVERIFY(refuseInserts(QStringLiteral("tbl_voq")));
        fill(m_page, QStringLiteral("name=Valve 3"));
        SaveWatch watch;
        // Has to stand before the save that logs the warning. Qt also fails the test if the
        // announced message does not come, so this proves that the database error was reached.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        pressSave();
        QCOMPARE(watch.said(), QStringLiteral("The VOQ point could not be saved; nothing was changed"));
        QCOMPARE(watch.wentTo(), QString());
        QCOMPARE(rows(kRow), QStringLiteral("4|5|Valve 2|voq_04|1|2|3|%|0|0|0|0|||5"));
        // The typed name stays on the form, while the row above still says "Valve 2".
        QCOMPARE(text(m_page, "name"), QStringLiteral("Valve 3"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVoqInformation)
#include "tst_voqinformation.moc"
