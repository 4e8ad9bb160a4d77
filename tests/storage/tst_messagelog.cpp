// Message records: texts longer than their 255-byte fields are cut without
// breaking a character, and read back from a row as they were stored.

#include "storage/messagelog.h"
#include "tests/support/projectdatabase.h"

#include <QtTest>

#include <cstring>

class TestMessageLog : public QObject
{
    Q_OBJECT

private slots:
    void textFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        const QString ascii(300, QLatin1Char('a'));
        const QString twoBytes(200, QChar(0x00E9));     // é
        const QString threeBytes(100, QChar(0x20AC));   // €
        const QString fourBytes = QString::fromUtf8("\xF0\x9F\x94\xA5").repeated(70);
        QTest::newRow("short text unchanged") << QStringLiteral("fire in the kitchen") << "fire in the kitchen";
        QTest::newRow("ASCII cut at 255") << ascii << ascii.left(255);
        QTest::newRow("two-byte characters: 127 fit") << twoBytes << twoBytes.left(127);
        QTest::newRow("three-byte characters: exactly 255 bytes") << threeBytes << threeBytes.left(85);
        QTest::newRow("four-byte characters: 63 fit") << fourBytes << fourBytes.left(126);
        QTest::newRow("empty") << QString() << QString();
    }

    // The field always ends in whole characters and a terminating zero.
    void textFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        messageRecord record;
        std::memset(record.message_log_remark, 'x', sizeof record.message_log_remark);
        setMessageText(record.message_log_remark, text);
        QCOMPARE(messageText(record.message_log_remark), stored);
        QCOMPARE(record.message_log_remark[255], '\0');
        QVERIFY(qstrlen(record.message_log_remark) <= 255);
    }

    // A row reads back column by column; a remark too long for the record is cut the same way.
    void rowRoundTrip()
    {
        QVERIFY(openFreshProjectDatabase());
        const QString remark(400, QChar(0x00E9));
        const int id = insertMessageLog(7, 1, 3, 4, QStringLiteral("2024-03-05 14:07:09"));
        QVERIFY(id > 0);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("update tbl_message_log set message_log_remark = ? where id = ?"),
                                       {remark, id}));
        messageRecord record;
        QVERIFY(readMessageLog(id, record));
        QCOMPARE(record.id, id);
        QCOMPARE(record.message_id, 7);
        QCOMPARE(record.message_type, 1);
        QCOMPARE(record.message_status, 0);
        QCOMPARE(record.panel_id, 3);
        QCOMPARE(record.room_id, 4);
        QCOMPARE(messageText(record.message_log_remark), remark.left(127));
        QCOMPARE(messageText(record.recv_time), QStringLiteral("2024-03-05 14:07:09"));
        QCOMPARE(messageText(record.deal_time), QString());
        QVERIFY(!readMessageLog(id + 1, record));
    }
};

QTEST_GUILESS_MAIN(TestMessageLog)
#include "tst_messagelog.moc"
