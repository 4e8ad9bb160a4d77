#include "tests/support/messagecapture.h"
#include "tests/support/projectdatabase.h"
#include "storage/sqlvalues.h"

#include <QtTest>

class TestSqlValues : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        // id 1 plain, id 2 NULLs, id 3 text where a number is expected.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create table v(id integer primary key,t nvarchar,n integer,d double)")));
        const QString insert = QStringLiteral("insert into v(id,t,n,d) values(?,?,?,?)");
        QVERIFY(g_cppSQLite3DB.execSql(insert, {1, QStringLiteral("one"), 42, 2.5}));
        QVERIFY(g_cppSQLite3DB.execSql(insert, {2, QVariant(), QVariant(), QVariant()}));
        QVERIFY(g_cppSQLite3DB.execSql(insert, {3, QStringLiteral("three"), QStringLiteral("abc"), QStringLiteral("x")}));
    }

    void firstRowValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("real");
        const QString byId = QStringLiteral("select * from v where id = ?");
        QTest::newRow("plain row") << byId << QVariantList{1} << "n" << true << "42" << 42 << 42.0;
        QTest::newRow("double column") << byId << QVariantList{1} << "d" << true << "2.5" << 3 << 2.5;
        // NULL reads as empty or zero, but the row was found.
        QTest::newRow("null") << byId << QVariantList{2} << "t" << true << "" << 0 << 0.0;
        // A text that is not a number reads as zero.
        QTest::newRow("text as number") << byId << QVariantList{3} << "n" << true << "abc" << 0 << 0.0;
        // A column the query does not return gives empty values, not the neighbour's.
        QTest::newRow("unknown column") << byId << QVariantList{1} << "nothing" << true << "" << 0 << 0.0;
        // No row: the output text is left alone, numbers are zero.
        QTest::newRow("no row") << byId << QVariantList{9} << "t" << false << "untouched" << 0 << 0.0;
        // A broken query behaves as one without rows.
        QTest::newRow("failing query") << QStringLiteral("select * from nowhere where id = ?") << QVariantList{1}
                                       << "t" << false << "untouched" << 0 << 0.0;
        // Only the first row counts.
        QTest::newRow("first of many") << QStringLiteral("select * from v order by id desc") << QVariantList{}
                                       << "t" << true << "three" << 0 << 0.0;
    }
    void firstRowValues()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, column);
        QFETCH(bool, found);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(double, real);
        MessageCapture quietForFailingQuery;
        QCOMPARE(dbHasRows(sql, values), found);
        QString read = QStringLiteral("untouched");
        QCOMPARE(dbValueString(sql, values, column, read), found);
        QCOMPARE(read, text);
        QCOMPARE(dbValueInt(sql, values, column), number);
        QCOMPARE(dbValueDouble(sql, values, column), real);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QStringList>("ints");
        // Row order is kept; NULL and non-numbers become "0" as integers.
        QTest::newRow("all rows") << QStringLiteral("select * from v order by id") << "n"
                                  << QStringList{"42", "", "abc"} << QStringList{"42", "0", "0"};
        // No rows empties whatever the list held.
        QTest::newRow("no rows") << QStringLiteral("select * from v where id > 5") << "n" << QStringList{}
                                 << QStringList{};
        QTest::newRow("failing query") << QStringLiteral("select * from nowhere") << "n" << QStringList{}
                                       << QStringList{};
    }
    void columns()
    {
        QFETCH(QString, sql);
        QFETCH(QString, column);
        QFETCH(QStringList, strings);
        QFETCH(QStringList, ints);
        MessageCapture quietForFailingQuery;
        QStringList list{QStringLiteral("stale")};
        QCOMPARE(dbColumnStrings(sql, {}, column, list), strings.size());
        QCOMPARE(list, strings);
        list = QStringList{QStringLiteral("stale")};
        QCOMPARE(dbColumnInts(sql, {}, column, list), ints.size());
        QCOMPARE(list, ints);
    }

    // The shared connection must carry no live statement after a value read.
    void nothingLeftActive()
    {
        QString text;
        dbValueString(QStringLiteral("select * from v"), {}, QStringLiteral("t"), text);
        MessageCapture capture;
        g_cppSQLite3DB.close();
        QVERIFY2(MessageCapture::lines().isEmpty(), qPrintable(MessageCapture::lines().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestSqlValues)
#include "tst_sqlvalues.moc"
