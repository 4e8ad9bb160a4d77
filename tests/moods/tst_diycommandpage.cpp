// The command editor on a small fixture mood: the blank form, validation,
// Prev/Next/Save and the exact rows Save leaves, commands shown and stored
// again without an edit keeping every byte, and a refused Save.

#include "core/broadcastsocket.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "moods/pagesettingroommanagermoodsdiycommand.h"
#include "moods/timectrl.h"
#include "storage/commandvocabulary.h"
#include "tests/moods/moodbench.h"
#include "tests/support/projectfolder.h"

#include <QSignalSpy>
#include <QtTest>

using namespace MoodBench;
using namespace TileBench;
using Page = PageSettingRoomManagerMoodsDiyCommand;

namespace {

// The mood's command rows as "command_id|subnet|device|type|prm1|prm2|prm3|prm4", in id order.
QStringList commandRows(int moodId = 1)
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select command_id,subnet_id,device_id,command_type,prm1,prm2,prm3,prm4 from "
                       "tbl_mood_command where mood_id=? and room_id=? order by id"),
        {moodId, kRoom});
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestDiyCommandPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Page> m_page;

    void enter() { emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("1")); }

    void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!makeProjectFolder().isEmpty());
        QVERIFY(freshDatabase());
        // The vocabulary as database start-up seeds it.
        seedFunctionTypes();
        seedFunctionParams();
        seedComp2Items();
        seedComp3Items();
        QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsInformation,
                         [](const QString &text) { information().append(text); });
    }

    void init()
    {
        QVERIFY(emptyMoodTables());
        m_page = std::make_unique<Page>(QStringLiteral("Diy Command"), QStringLiteral("Diy Command"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        information().clear();
    }

    void cleanup() { m_page.reset(); }

    // A mood without commands: command 1, Invalid Switch, two empty entry rows.
    void blankForm()
    {
        enter();
        QCOMPARE(m_page->commandIdLabel()->text(), QStringLiteral("1"));
        QCOMPARE(m_page->typeList()->currentText(), QStringLiteral("Invalid Switch"));
        QCOMPARE(m_page->typeList()->count(), 17);
        QVERIFY(m_page->entryField(1)->isVisible() && m_page->entryField(2)->isVisible());
        QVERIFY(m_page->entryField(1)->text().isEmpty() && m_page->subnetField()->text().isEmpty());
        QVERIFY(!m_page->title(3)->isVisible() && !m_page->title(4)->isVisible());
    }

    // Without a subnet and device nothing moves; Prev on the first command only says "End!".
    void validationAndEnd()
    {
        enter();
        m_page->pushButtonNext_clicked();
        QCOMPARE(information(), QStringList{"Please input the complete content!"});
        QCOMPARE(m_page->commands().size(), 0);
        type(m_page->subnetField(), QStringLiteral("1"));
        type(m_page->deviceField(), QStringLiteral("9"));
        m_page->pushButtonPrev_clicked();
        QCOMPARE(information().last(), QStringLiteral("End!"));
        QCOMPARE(m_page->commands().size(), 0);
        QCOMPARE(m_page->subnetField()->text(), QStringLiteral("1"));
    }

    // Caps on typed text; a minus sign never reaches the device id (255 is the broadcast address).
    void typedCaps()
    {
        enter();
        type(m_page->subnetField(), QStringLiteral("300"));
        QCOMPARE(m_page->subnetField()->text(), QStringLiteral("255"));
        type(m_page->deviceField(), QStringLiteral("-1"));
        QCOMPARE(m_page->deviceField()->text(), QStringLiteral("1"));
        m_page->typeList()->setCurrentText(QStringLiteral("Modbus Register"));
        type(m_page->entryField(2), QStringLiteral("70000"));
        QCOMPARE(m_page->entryField(2)->text(), QStringLiteral("65535"));
        m_page->typeList()->setCurrentText(QStringLiteral("Scene Switch"));
        type(m_page->entryField(1), QStringLiteral("50"));
        QCOMPARE(m_page->entryField(1)->text(), QStringLiteral("48"));
    }

    // Commands the form cannot show faithfully go back to the table unchanged
    // when they were only looked at: a number above its cap, a time beyond
    // 59:59, a value missing from its list, bytes no row shows, Dim Up, and a
    // broadcast sharing its value with a switch type.
    void untouchedCommandsKeepTheirBytes()
    {
        const QStringList stored{"1,1,20,85,200,3,9,9", "2,1,21,89,3,50,255,255", "3,1,22,92,4,9,7,8",
                                 "4,1,23,117,1,2,3,4", "5,1,24,85,255,3,0,0", "6,1,25,89,255,60,0,10"};
        QVERIFY(insertMoodCommands(stored));
        enter();
        QCOMPARE(m_page->typeList()->currentText(), QStringLiteral("Scene Switch"));
        QCOMPARE(m_page->entryField(1)->text(), QStringLiteral("48"));
        for (int i = 1; i < stored.size(); ++i)
            m_page->pushButtonNext_clicked();
        QCOMPARE(m_page->typeList()->currentText(), QStringLiteral("Broadcast Channel"));
        m_page->pushButtonPrev_clicked();
        QCOMPARE(m_page->typeList()->currentText(), QStringLiteral("Broadcast Scene"));
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonSave_clicked();
        QStringList expected;
        for (const QString &row : stored)
            expected << QString(row).replace(QLatin1Char(','), QLatin1Char('|'));
        QCOMPARE(commandRows(), expected);
        QCOMPARE(navigation.count(), 1);
        QCOMPARE(navigation.at(0).at(2).toString(), QStringLiteral("1-1"));
        QCOMPARE(navigation.at(0).at(3).toString(), QStringLiteral("0"));
    }

    // An edited command is read from the form: the Modbus register example,
    // after a lighting command, with Next giving the following id.
    void newCommandsInListOrder()
    {
        enter();
        type(m_page->subnetField(), QStringLiteral("1"));
        type(m_page->deviceField(), QStringLiteral("20"));
        m_page->typeList()->setCurrentText(QStringLiteral("Single Channel Lighting"));
        type(m_page->entryField(1), QStringLiteral("3"));
        m_page->timeEntry()->setTime(QStringLiteral("2:5"));
        m_page->pushButtonNext_clicked();
        QCOMPARE(m_page->commandIdLabel()->text(), QStringLiteral("2"));
        type(m_page->subnetField(), QStringLiteral("1"));
        type(m_page->deviceField(), QStringLiteral("30"));
        m_page->typeList()->setCurrentText(QStringLiteral("Modbus Register"));
        type(m_page->entryField(1), QStringLiteral("5"));
        type(m_page->entryField(2), QStringLiteral("65535"));
        m_page->pushButtonSave_clicked();
        QCOMPARE(commandRows(), (QStringList{"1|1|20|89|3|0|0|125", "2|1|30|116|0|5|255|255"}));
    }

    // Each list rebuilds only the rows below it, from the choices above: the
    // Panel AC x example, chosen step by step.
    void listsCascade()
    {
        enter();
        type(m_page->subnetField(), QStringLiteral("1"));
        type(m_page->deviceField(), QStringLiteral("40"));
        m_page->typeList()->setCurrentText(QStringLiteral("Panel Control"));
        m_page->choiceList(1)->setCurrentText(QStringLiteral("AC Power"));
        QCOMPARE(m_page->caption(2)->text(), QStringLiteral("(Switch Status)"));
        QCOMPARE(m_page->choiceList(2)->itemText(1), QStringLiteral("On"));
        m_page->choiceList(1)->setCurrentText(QStringLiteral("Panel AC x"));
        QCOMPARE(m_page->caption(2)->text(), QStringLiteral("(AC NO.)"));
        type(m_page->entryField(2), QStringLiteral("2"));
        m_page->choiceList(3)->setCurrentText(QStringLiteral("Set Temperature"));
        QCOMPARE(m_page->caption(4)->text(), QStringLiteral("(Temperature)"));
        QCOMPARE(m_page->entryField(2)->text(), QStringLiteral("2"));
        m_page->choiceList(4)->setCurrentText(QString::fromUtf8("24°C"));
        m_page->pushButtonSave_clicked();
        QCOMPARE(commandRows(), QStringList{"1|1|40|95|45|2|4|24"});
    }

    // A new type's rows show the command's stored numbers, not what was typed into the old rows.
    void typeChangeShowsTheStoredNumbers()
    {
        QVERIFY(insertMoodCommands({"1,1,20,85,3,7,0,0"}));
        enter();
        type(m_page->entryField(1), QStringLiteral("9"));
        m_page->typeList()->setCurrentText(QStringLiteral("Curtain Switch"));
        QCOMPARE(m_page->caption(1)->text(), QStringLiteral("(Switch NO.)"));
        QCOMPARE(m_page->entryField(1)->text(), QStringLiteral("3"));
        QCOMPARE(m_page->choiceList(2)->currentText(), QStringLiteral("Stop"));  // 7 is no value of its list
    }

    // A stored Zigbee Channel command selects its entry, the 17th, and builds its four rows.
    void zigbeeShown()
    {
        QVERIFY(insertMoodCommands({"1,1,20,121,1,2,3,4"}));
        enter();
        QCOMPARE(m_page->typeList()->currentText(), QStringLiteral("Zigbee Channel"));
        QCOMPARE(m_page->caption(1)->text(), QStringLiteral("(Channel NO.)"));
        QCOMPARE(m_page->entryField(4)->text(), QStringLiteral("4"));
    }

    // A Save the database refuses keeps the old rows, says so and stays.
    void refusedSaveKeepsRows()
    {
        QVERIFY(insertMoodCommands({"1,1,20,92,1,1,0,0"}));
        enter();
        type(m_page->entryField(1), QStringLiteral("2"));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before insert on tbl_mood_command begin select raise(abort, 'full'); end;")));
        QSignalSpy navigation(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_page->pushButtonSave_clicked();
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop trigger refuse;")));
        QCOMPARE(commandRows(), QStringList{"1|1|20|92|1|1|0|0"});
        QCOMPARE(navigation.count(), 0);
        QCOMPARE(information().last(), QStringLiteral("Saving the commands failed!"));
    }
};

QTEST_MAIN(TestDiyCommandPage)
#include "tst_diycommandpage.moc"
