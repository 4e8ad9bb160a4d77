/*
 * Checks how the weather station tab loads, saves and removes the station of room 6 in a fresh
 * project database. loadRecord() tells the tab its room and fills the fields; the page-leave
 * signal of the shared broadcast socket then makes it act on them. A complete entry replaces the
 * stored row, a partial one leaves it and gives a message, and an emptied one deletes it. A saved
 * MAC also updates the table of remembered gateways, which feeds the tab's MAC list.
 */
#include "core/broadcastsocket.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/pagesettingroommanagerweatherstation.h"
#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"
#include "tests/support/messagecapture.h"
#include "tests/support/projectdatabase.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The page name that makes the tab save when it is sent with the leave signal; emptied() shows
// that another name does not.
const QString kLeave = QStringLiteral("Edit Room");
// Written with the separators the masked field shows. The tests type the sixteen digits without
// them.
const QString kMac = QStringLiteral("0A-1B-2C-3D-4E-5F-60-71");
const QString kOtherMac = QStringLiteral("AA-BB-CC-DD-EE-FF-00-11");

// Runs one statement and records a failure with its SQL text. QVERIFY2 returns from this helper
// only, so the calling test goes on after a failure.
void exec(const QString &sql, const QVariantList &values = {})
{
    QVERIFY2(g_cppSQLite3DB.execSql(sql, values), qPrintable(sql));
}

// Two known servers and two remembered gateways, kOtherMac the newer.
void buildProject()
{
    QVERIFY(openFreshProjectDatabase());
    exec(QStringLiteral("insert into tbl_server_ip(alias,ip) values('Alpha','10.1.1.1'),('Beta','10.2.2.2')"));
    // The values are bound in order: kMac gets password 9999 and the 2024 time, kOtherMac gets
    // 8888 and the 2025 time. The newer time puts kOtherMac first in the tab's list.
    exec(QStringLiteral("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values(?,'9999','20240101000000'),"
                        "(?,'8888','20250101000000')"),
         {kMac, kOtherMac});
}

// Room 6's station on the local bus at 9/9.
void insertLocalRow()
{
    // The unused text columns are empty, not NULL, so storedRow() gives "0|9|9|0|0|||" for this
    // row.
    exec(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                        "ip_port_mac,password,server_ip,room_id) values(0,9,9,0,0,'','','',6)"));
}

// A NULL text column reads as "<null>", so that it differs from an empty text.
QString storedRow()
{
    QVariantList row;
    // No row for the room gives "none", which cannot be mistaken for a row of empty columns.
    if (!dbFirstRow(QStringLiteral("select type,subnet_id,device_id,server_subnet_id,server_device_id,"
                                   "coalesce(ip_port_mac,'<null>'),coalesce(password,'<null>'),"
                                   "coalesce(server_ip,'<null>') from tbl_weather where room_id=6"),
                    {}, row))
        return QStringLiteral("none");
    QStringList texts;
    for (const QVariant &value : row)
        texts << value.toString();
    return texts.join(QLatin1Char('|'));
}

QString remembered(const QString &mac)
{
    // Three results stay distinct: "none" when the MAC is not remembered, "<null>" for a NULL
    // password, and an empty text for a MAC remembered without a password.
    QString password = QStringLiteral("none");
    dbValueString(QStringLiteral("select coalesce(password,'<null>') as password from tbl_ip_port_mac "
                                 "where ip_port_mac=?"),
                  {mac},
                  QStringLiteral("password"), password);
    return password;
}

// Lets save() prove that a known MAC is updated in place and not added a second time.
int rememberedCount()
{
    return dbValueInt(QStringLiteral("select count(*) as n from tbl_ip_port_mac"), {}, QStringLiteral("n"));
}

QStringList items(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Fields: subnet, device, MAC typed into the masked field, password, server text.
void fill(PageSettingRoomManagerWeatherStation &tab, bool server, const QStringList &fields)
{
    (server ? tab.serverButton() : tab.localButton())->click();
    // The same two fields serve both sources: they end up in the subnet and device columns for a
    // local station and in the server columns otherwise. value() gives an empty text for an index
    // past the end, so short lists such as {"1", ""} clear the remaining fields.
    tab.subnetField()->setText(fields.value(0));
    tab.deviceField()->setText(fields.value(1));
    // Emptied first, so that the typed digits do not mix with a MAC that loadRecord() put there.
    tab.macBox()->lineEdit()->clear();
    // Key events pass through the input mask, which adds the separators: "0AA6FFD20BF3C79B"
    // becomes the value of kMac.
    QTest::keyClicks(tab.macBox()->lineEdit(), fields.value(2));
    // Set after the MAC, because picking a MAC can fill in its remembered password; the text of
    // the test has to win.
    tab.passwordField()->setText(fields.value(3));
    // Sets the text without picking a list item, so both an alias and an unlisted host can be
    // entered.
    tab.serverBox()->setEditText(fields.value(4));
}

} // namespace

class TestWeatherStationTab : public QObject
{
    Q_OBJECT

private slots:
    // Gives each data row its own database with the same servers and gateways.
    void init() { buildProject(); }

    void save_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("rememberedPassword");  // for kMac afterwards

        // The MAC, password and server are filled in too, but a local station must store none of
        // them, and kMac keeps its old password 9999.
        QTest::newRow("local") << false << QStringList{"1", "2", "0AA6FFD20BF3C79B", "1234", "Alpha"}
                               << "0|1|2|0|0|||" << "9999";
        // An alias is stored as its address; the MAC is remembered with its empty password.
        QTest::newRow("server, alias, no password") << true << QStringList{"3", "4", "0AA6FFD20BF3C79B", "", "Beta"}
                                                    << "1|0|0|3|4|" + kMac + "||10.2.2.2" << "";
        // A host that is no known alias is stored as typed.
        QTest::newRow("server, typed host, password") << true
                                                      << QStringList{"3", "4", "0AA6FFD20BF3C79B", "ab12", "gw.example"}
                                                      << "1|0|0|3|4|" + kMac + "|ab12|gw.example" << "ab12";
    }
    // A complete entry becomes the room's row; a saved MAC is remembered.
    void save()
    {
        QFETCH(bool, server);
        QFETCH(QStringList, fields);
        QFETCH(QString, row);
        QFETCH(QString, rememberedPassword);
        // A row already exists, so the save has to replace the old station 9/9; storedRow() would
        // otherwise still show it.
        insertLocalRow();
        PageSettingRoomManagerWeatherStation tab;
        tab.loadRecord(6);
        fill(tab, server, fields);
        // Created after the fields are filled, so that only messages from leaving the page are
        // counted.
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        // Collects the debug output of the save, which is searched below for the password.
        MessageCapture debug;
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), row);
        QCOMPARE(remembered(kMac), rememberedPassword);
        // Still the two gateways of buildProject(): kMac was already known.
        QCOMPARE(rememberedCount(), 2);
        QCOMPARE(info.size(), 0);
        // "ab12" is the password of the last data row only, so this check has its effect there.
        for (const QString &line : MessageCapture::lines())
            QVERIFY(!line.contains(QStringLiteral("ab12")));
        // The room is forgotten: a second leave writes nothing.
        exec(QStringLiteral("delete from tbl_weather"));
        // With the row deleted, a tab that still held its room would write the station again.
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), QStringLiteral("none"));
        // The saved MAC comes first on the next load.
        if (server) {
            // kOtherMac was the newer one at the start. Saving has made kMac the latest, so it
            // moves to the top.
            tab.loadRecord(6);
            QCOMPARE(tab.macBox()->itemText(0), kMac);
        }
    }

    void partial_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("local, device empty") << false << QStringList{"1", ""};
        // A device of 0 counts as missing, just like an empty field.
        QTest::newRow("local, device 0") << false << QStringList{"1", "0"};
        // Three characters are refused, while save_data() has an empty password and one of four
        // characters accepted.
        QTest::newRow("server, password of 3") << true << QStringList{"3", "4", "0AA6FFD20BF3C79B", "abc", "Alpha"};
        QTest::newRow("server, password of 1") << true << QStringList{"3", "4", "0AA6FFD20BF3C79B", "a", "Alpha"};
        // Bare separators or half a MAC are no MAC.
        QTest::newRow("server, untouched MAC") << true << QStringList{"3", "4", "", "", "Alpha"};
        // Six of the sixteen digits are typed, so the mask still has gaps.
        QTest::newRow("server, partly typed MAC") << true << QStringList{"3", "4", "0A1B2C", "", "Alpha"};
        QTest::newRow("server, no server") << true << QStringList{"3", "4", "0AA6FFD20BF3C79B", "", ""};
        QTest::newRow("server, no device") << true << QStringList{"3", "", "0AA6FFD20BF3C79B", "", "Alpha"};
    }
    // A partly filled entry keeps the stored row, remembers nothing and says it was not saved.
    void partial()
    {
        QFETCH(bool, server);
        QFETCH(QStringList, fields);
        insertLocalRow();
        PageSettingRoomManagerWeatherStation tab;
        tab.loadRecord(6);
        fill(tab, server, fields);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        // The station inserted before loading is still there, untouched by the fields typed since.
        QCOMPARE(storedRow(), QStringLiteral("0|9|9|0|0|||"));
        QCOMPARE(remembered(kMac), QStringLiteral("9999"));
        // One message for one leave, so that the user learns the entry was dropped.
        QCOMPARE(info.size(), 1);
        QVERIFY(info.first().first().toString().contains(QStringLiteral("not saved")));
    }

    void emptied_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("local") << false;
        // A password or server alone names no station.
        QTest::newRow("server") << true;
    }
    // Emptied address fields remove the station.
    void emptied()
    {
        QFETCH(bool, server);
        insertLocalRow();
        PageSettingRoomManagerWeatherStation tab;
        tab.loadRecord(6);
        // Both cases keep a password and a server text. Only the subnet, device and MAC are empty,
        // and that is enough to count as emptied.
        fill(tab, server, {"", "", "", "1234", "Alpha"});
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        // Leaving with another page name must neither delete the row nor forget the room, or the
        // next leave would have nothing to remove.
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Rooms Manager"));
        QCOMPARE(storedRow(), QStringLiteral("0|9|9|0|0|||"));
        emit g_broadcastSocket.signalsPageLeave(kLeave);
        QCOMPARE(storedRow(), QStringLiteral("none"));
        // Removing a station this way is intended, so no message appears, unlike for a partial
        // entry.
        QCOMPARE(info.size(), 0);
    }

    void load_data()
    {
        QTest::addColumn<QString>("row");  // type, subnet, device, server subnet, server device, MAC, password, server ip
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("shown");  // subnet, device, MAC, password, server text
        QTest::addColumn<QStringList>("macs");
        QTest::addColumn<QStringList>("servers");
        const QStringList known{"Alpha", "Beta"};
        // "-------" is the text of the masked field without any digits: only its seven separators
        // remain.
        QTest::newRow("no row") << QString() << false << QStringList{"", "", "-------", "", ""}
                                << QStringList{kOtherMac, kMac} << known;
        // The row also has 7 and 8 in the server columns; a local station must show 5 and 6 and
        // ignore those.
        QTest::newRow("local") << "0|5|6|7|8|||" << false << QStringList{"5", "6", "-------", "", ""}
                               << QStringList{kOtherMac, kMac} << known;
        // The row's password, not the one remembered for its MAC; the alias of its address.
        QTest::newRow("server, known") << "1|0|0|3|4|" + kMac + "|4321|10.1.1.1" << true
                                       << QStringList{"3", "4", kMac, "4321", "Alpha"}
                                       << QStringList{kOtherMac, kMac} << known;
        // A MAC or server that is in neither table is added at the end of its list, so that the
        // stored choice can still be shown.
        QTest::newRow("server, unknown") << "1|0|0|3|4|12-34-56-78-9A-BC-DE-F0||gw.example" << true
                                         << QStringList{"3", "4", "12-34-56-78-9A-BC-DE-F0", "", "gw.example"}
                                         << QStringList{kOtherMac, kMac, "12-34-56-78-9A-BC-DE-F0"}
                                         << QStringList{"Alpha", "Beta", "gw.example"};
    }
    // A stored row shows its source and fields; the MAC and server lists come from their tables.
    void load()
    {
        QFETCH(QString, row);
        QFETCH(bool, server);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, macs);
        QFETCH(QStringList, servers);
        // An empty text stands for a room without a stored station, so nothing is inserted.
        if (!row.isEmpty()) {
            // split() keeps empty parts, so "0|5|6|7|8|||" yields eight parts and v.at(7) is
            // valid.
            const QStringList v = row.split(QLatin1Char('|'));
            exec(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                                "ip_port_mac,password,server_ip,room_id) values(?,?,?,?,?,?,?,?,6)"),
                 {v.at(0).toInt(), v.at(1).toInt(), v.at(2).toInt(), v.at(3).toInt(), v.at(4).toInt(), v.at(5),
                  v.at(6), v.at(7)});
        }
        PageSettingRoomManagerWeatherStation tab;
        tab.loadRecord(6);
        QCOMPARE(tab.serverButton()->isChecked(), server);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{tab.subnetField()->text(), tab.deviceField()->text(), tab.macBox()->currentText(),
                              tab.passwordField()->text(), tab.serverBox()->currentText()}),
                 shown);
        QCOMPARE(items(tab.macBox()), macs);
        QCOMPARE(items(tab.serverBox()), servers);
        // isHidden() is used because the tab itself is never shown: isVisible() would be false for
        // its fields whatever the source.
        QCOMPARE(tab.macBox()->isHidden(), !server);
        QCOMPARE(tab.passwordField()->isHidden(), !server);
        // Subnet and device are needed for both sources, so this field may not be hidden with the
        // server ones.
        QVERIFY(!tab.subnetField()->isHidden());
    }

    // Picking a remembered MAC fills its password, shown as dots only.
    void pickRememberedMac()
    {
        PageSettingRoomManagerWeatherStation tab;
        tab.loadRecord(6);
        tab.serverButton()->click();
        // Index 1 is kMac, since the newer kOtherMac stands at index 0.
        tab.macBox()->setCurrentIndex(1);
        QCOMPARE(tab.macBox()->currentText(), kMac);
        // The password comes from the table of remembered gateways, as no station is stored for
        // the room here.
        QCOMPARE(tab.passwordField()->text(), QStringLiteral("9999"));
        QCOMPARE(tab.passwordField()->echoMode(), QLineEdit::Password);
    }
};

// The tab is a widget, so the generated main() has to create an application object before the
// tests run.
QTEST_MAIN(TestWeatherStationTab)
#include "tst_weatherstationtab.moc"
