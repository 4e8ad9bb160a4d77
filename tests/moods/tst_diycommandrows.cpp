// The command vocabulary as the command editor reads it, and the all-or-nothing
// replacement of a mood's command rows.

#include "storage/cppsqlite3db.h"
#include "storage/diycommandrows.h"
#include "storage/commandvocabulary.h"
#include "tests/moods/moodbench.h"
#include "tests/support/projectfolder.h"

#include <QtTest>

using namespace MoodBench;
using namespace TileBench;

namespace {

QStringList commandRows()
{
    QStringList rows;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select command_id,mood_id,subnet_id,device_id,command_type,prm1,prm2,prm3,prm4,room_id "
                       "from tbl_mood_command order by id"));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

MoodCommand command(int id, int subnet, int device, int type, int p1, int p2, int p3, int p4)
{
    MoodCommand c;
    c.command_id = id;
    c.subnet_id = quint8(subnet);
    c.device_id = quint8(device);
    c.command_type = quint8(type);
    c.prm1 = quint8(p1);
    c.prm2 = quint8(p2);
    c.prm3 = quint8(p3);
    c.prm4 = quint8(p4);
    return c;
}

} // namespace

class TestDiyCommandRows : public QObject
{
    Q_OBJECT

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
    }

    void init() { QVERIFY(emptyMoodTables()); }

    // The Type list leaves out Dim Up and Dim Down, so list positions and
    // type indexes part after Modbus Register.
    void commandTypesKeepTheirIndex()
    {
        const QList<VocabularyEntry> types = vocabularyList(Vocabulary::CommandTypes, kCommandTypePolicy);
        QCOMPARE(types.size(), 19);
        QCOMPARE(types.last().item, QStringLiteral("Zigbee Channel"));
        QCOMPARE(vocabularyIndex(Vocabulary::CommandTypes, kCommandTypePolicy, QStringLiteral("Zigbee Channel")), 18);
        QCOMPARE(vocabularyValue(Vocabulary::CommandTypes, kCommandTypePolicy, QStringLiteral("Broadcast Scene")), 85);
    }

    void lookups_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("policy");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        const int types = int(Vocabulary::CommandTypes), functions = int(Vocabulary::Functions),
                  choices = int(Vocabulary::Choices), audio = int(Vocabulary::AudioChoices);
        // A text without a row gives the first entry and stores 0.
        QTest::newRow("unknown type") << types << 1 << "Nothing" << 0 << 0;
        QTest::newRow("panel ac x") << functions << 2 << "Panel AC x" << 37 << 45;
        QTest::newRow("audio play specify song") << functions << 3 << "Play Specify Song" << 5 << 6;
        QTest::newRow("universal on") << choices << 1 << "On" << 1 << 255;
        QTest::newRow("24 degrees") << choices << 3 << QString::fromUtf8("24°C") << 24 << 24;
        QTest::newRow("zone2 vol value") << audio << 3 << "Zone2 VOL Value" << 6 << 13;
        QTest::newRow("vol 100%") << audio << 4 << "VOL:100%" << 79 << 0;
        QTest::newRow("mute off") << audio << 5 << "OFF" << 0 << 1;
    }
    void lookups()
    {
        QFETCH(int, table);
        QFETCH(int, policy);
        QFETCH(QString, item);
        QFETCH(int, index);
        QFETCH(int, value);
        QCOMPARE(vocabularyIndex(Vocabulary(table), policy, item), index);
        QCOMPARE(vocabularyValue(Vocabulary(table), policy, item), value);
    }

    // A stored value selects its row; 85 belongs to two types and gives the
    // earlier; a value without a row gives the first.
    void rowOfAStoredValue()
    {
        QCOMPARE(vocabularyIndexOfValue(Vocabulary::CommandTypes, 1, 85), 1);
        QCOMPARE(vocabularyIndexOfValue(Vocabulary::CommandTypes, 1, 121), 18);
        QCOMPARE(vocabularyIndexOfValue(Vocabulary::Choices, 1, 7), 0);
    }

    // The list replaces this mood's rows in list order and leaves other moods alone.
    void replaceWritesTheListInOrder()
    {
        QVERIFY(replaceMoodCommands(7, kRoom, {command(1, 1, 9, 92, 1, 1, 0, 0)}));
        QVERIFY(replaceMoodCommands(1, kRoom, {command(1, 1, 9, 92, 1, 1, 0, 0)}));
        QVERIFY(replaceMoodCommands(
            1, kRoom, {command(2, 1, 30, 116, 0, 5, 255, 255), command(1, 1, 20, 89, 3, 80, 0, 125)}));
        QCOMPARE(commandRows(), (QStringList{QStringLiteral("1|7|1|9|92|1|1|0|0|1"),
                                             QStringLiteral("2|1|1|30|116|0|5|255|255|1"),
                                             QStringLiteral("1|1|1|20|89|3|80|0|125|1")}));
    }

    // An insert refused half way must not leave the mood without its old commands.
    void refusedInsertKeepsTheOldRows()
    {
        QVERIFY(replaceMoodCommands(1, kRoom, {command(1, 1, 9, 92, 1, 1, 0, 0)}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before insert on tbl_mood_command when new.command_id = 2 "
            "begin select raise(abort, 'full'); end;")));
        const bool saved = replaceMoodCommands(
            1, kRoom, {command(1, 1, 10, 92, 2, 2, 0, 0), command(2, 1, 11, 92, 3, 0, 0, 0)});
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop trigger refuse;")));
        QVERIFY(!saved);
        QCOMPARE(commandRows(), QStringList{QStringLiteral("1|1|1|9|92|1|1|0|0|1")});
    }
};

QTEST_MAIN(TestDiyCommandRows)
#include "tst_diycommandrows.moc"
