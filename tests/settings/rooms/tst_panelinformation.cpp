/*
 * Drives the form that edits one panel of a room and checks, for every save, the message shown,
 * the page opened next and the rows left in the database. One form object serves the whole run,
 * while the project database is rebuilt before each test function and each data row. A test enters
 * a panel id and a room id, fills some fields, arms a handler for the question box if one is due,
 * and only then presses save. What the press caused is read back through SaveWatch, a signal spy
 * and two fixed queries.
 */
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "settings/rooms/pagesettingroommanagerpanelinformation.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/modaldialog.h"

using namespace FormFixture;

namespace {

// The "order by" makes the text from rows() repeatable: columns are joined with "|" and rows with
// a line break, so the expected strings depend on this column order.
const QString kPanels =
    QStringLiteral("select panel_id,panel_remark,subnet_id,device_id,room_id from tbl_panel order by panel_id");
const QString kLogs = QStringLiteral("select panel_id,room_id from tbl_message_log order by id");

} // namespace

class TestPanelInformation : public QObject
{
    Q_OBJECT

private:
    // Stays null if setUpProject() fails, and deleting a null pointer does nothing.
    PageSettingRoomManagerPanelInformation *m_page = nullptr;

    // Takes whichever flat button findChild() returns first, so another button of this class in
    // the form could be pressed instead of save.
    void pressSave() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpProject());
        m_page = new PageSettingRoomManagerPanelInformation(QStringLiteral("Panel Information"),
                                                            QStringLiteral("Panel Information"));
        m_page->show();
    }
    void cleanupTestCase() { delete m_page; }

    // Panel 1 in room 5 at 1/30, panel 2 in room 6 at 1/31; panel 1's messages were logged in rooms 5 and 6.
    void init()
    {
        // Runs before each row of save_data() too, so no row sees what an earlier one saved.
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(run(QStringLiteral(
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Hall',1,30,5);"
            "insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(2,'Door',1,31,6);"
            "insert into tbl_message_log(panel_id,room_id) values(1,5);"
            "insert into tbl_message_log(panel_id,room_id) values(2,6);"
            "insert into tbl_message_log(panel_id,room_id) values(1,6)")));
    }

    void save_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("fields");
        // QDialog::Rejected is 0 and QDialog::Accepted is 1, which leaves -1 free to mean no
        // question.
        QTest::addColumn<int>("answer");  // -1 no question expected, else what it is answered with
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("panels");
        QTest::addColumn<QString>("logs");
        const QString stored = QStringLiteral("1|Hall|1|30|5\n2|Door|1|31|6");
        const QString allLogs = QStringLiteral("1|5\n2|6\n1|6");
        const QString taken = QStringLiteral("The subnet id and device id has been used,please input new value!");
        const QString incomplete = QStringLiteral("Please input the complete content!");
        // The apostrophe would end an SQL string early if the name were pasted into the statement
        // unescaped.
        QTest::newRow("new panel") << "3" << "name=Kid's room;subnet=1;device=32" << -1 << ""
                                   << stored + "\n3|Kid's room|1|32|5" << allLogs;
        // The address names the panel wherever it hangs.
        QTest::newRow("new panel, pair of another room") << "3" << "name=Bath;subnet=1;device=31" << -1 << taken
                                                          << stored << allLogs;
        // 0 counts as a missing number here, not as an address.
        QTest::newRow("device 0") << "3" << "name=Bath;subnet=1;device=0" << -1 << incomplete << stored << allLogs;
        QTest::newRow("minus subnet") << "3" << "name=Bath;subnet=-1;device=32" << -1 << incomplete << stored
                                      << allLogs;
        // The panel's own row must not count as a user of 1/30, and an unchanged address asks
        // nothing and keeps the messages.
        QTest::newRow("renamed, same pair") << "1" << "name=Hall 2" << -1 << ""
                                            << "1|Hall 2|1|30|5\n2|Door|1|31|6" << allLogs;
        // 1/31 belongs to panel 2, so the save is refused before the question is reached.
        QTest::newRow("moved onto another panel") << "1" << "device=31" << -1 << taken << stored << allLogs;
        QTest::newRow("moved, cancelled") << "1" << "device=40" << int(QDialog::Rejected) << "" << stored << allLogs;
        // Its messages go in every room; the other panel's stay.
        QTest::newRow("moved, confirmed") << "1" << "subnet=2" << int(QDialog::Accepted) << ""
                                          << "1|Hall|2|30|5\n2|Door|1|31|6" << "2|6";
    }
    void save()
    {
        QFETCH(QString, panel);
        QFETCH(QString, fields);
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(QString, panels);
        QFETCH(QString, logs);
        enter(panel, QStringLiteral("5"));
        QCOMPARE(m_page->isExisting(), panel == QLatin1String("1"));
        fill(m_page, fields);
        bool asked = false;
        if (answer >= 0) {
            // Armed before the press, because a modal box would otherwise hold click() with nobody
            // to answer it.
            whenModal<ZELMessageBox>([&asked, answer](ZELMessageBox *box) {
                asked = true;
                box->done(answer);
            });
        }
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
        SaveWatch watch;
        pressSave();
        QCOMPARE(asked, answer >= 0);
        QCOMPARE(watch.said(), said);
        QCOMPARE(rows(kPanels), panels);
        QCOMPARE(rows(kLogs), logs);
        // An empty message alone does not prove a save: the cancelled move says nothing either, so
        // a Rejected answer is excluded as well.
        const bool saved = said.isEmpty() && answer != int(QDialog::Rejected);
        QCOMPARE(watch.wentTo(), saved ? QStringLiteral("Edit Room|Edit Room|5|0") : QString());
        QCOMPARE(removed.size(), answer == int(QDialog::Accepted) ? 1 : 0);
        // The first value is the panel's id.
        if (!removed.isEmpty())
            QCOMPARE(removed.first(), (QVariantList{1, 2}));
    }

    // Entry shows the stored panel, or an empty form for an id without a row in that room.
    void entry()
    {
        enter(QStringLiteral("1"), QStringLiteral("5"));
        QCOMPARE(QStringList({text(m_page, "name"), text(m_page, "subnet"), text(m_page, "device")}),
                 QStringList({"Hall", "1", "30"}));
        // Panel 2 exists but in room 6, so room 5 must not find it, and the values of panel 1
        // loaded just before must be cleared.
        enter(QStringLiteral("2"), QStringLiteral("5"));
        QVERIFY(!m_page->isExisting());
        QCOMPARE(QStringList({text(m_page, "name"), text(m_page, "subnet"), text(m_page, "device")}),
                 QStringList({"", "", ""}));
    }

    // A confirmed move that the database refuses keeps the address and the messages, and announces nothing.
    void refusedMove()
    {
        // The trigger aborts updates and not inserts, and it sits in this test's database, so the
        // fresh one from init() is without it.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before update on tbl_panel begin select raise(abort, 'full'); end")));
        enter(QStringLiteral("1"), QStringLiteral("5"));
        fill(m_page, QStringLiteral("subnet=2"));
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
        SaveWatch watch;
        // An expected warning that never comes fails the test, so this also proves that the
        // statement really was refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Fail to exec sql.")));
        pressSave();
        QCOMPARE(watch.said(), QStringLiteral("The panel could not be saved; nothing was changed"));
        QCOMPARE(watch.wentTo(), QString());
        QCOMPARE(removed.size(), 0);
        QCOMPARE(rows(kPanels), QStringLiteral("1|Hall|1|30|5\n2|Door|1|31|6"));
        // Deleting the messages must not stand on its own when the update of the panel fails.
        QCOMPARE(rows(kLogs), QStringLiteral("1|5\n2|6\n1|6"));
        // The form keeps the typed 2 although the row still holds subnet 1.
        QCOMPARE(text(m_page, "subnet"), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestPanelInformation)
#include "tst_panelinformation.moc"
