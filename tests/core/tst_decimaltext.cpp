// Numbers written as "%.Nf" writes them: exact binary ties to even, values
// stored just below a half rounded down, a point whatever the locale.

#include "core/decimaltext.h"

#include <QLocale>
#include <QtTest>

class TestDecimalText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Exact binary ties go to the even digit, where QString::number rounds away from zero.
        QTest::newRow("0.125, tie down to even") << 0.125 << 2 << "0.12";
        QTest::newRow("0.375, tie up to even") << 0.375 << 2 << "0.38";
        QTest::newRow("-0.125") << -0.125 << 2 << "-0.12";
        QTest::newRow("-3.25 to one decimal") << -3.25 << 1 << "-3.2";
        QTest::newRow("2.5 to no decimal") << 2.5 << 0 << "2";
        // Stored a little below the half: down, though the decimal text looks like a tie.
        QTest::newRow("2.675 stored below") << 2.675 << 2 << "2.67";
        QTest::newRow("1.0005 stored below") << 1.0005 << 3 << "1.000";
        // Stored a little above: up.
        QTest::newRow("0.05 stored above") << 0.05 << 1 << "0.1";
        QTest::newRow("carry into a new digit") << 99.96 << 1 << "100.0";
        QTest::newRow("trailing zeros kept") << 3.11 << 2 << "3.11";
        QTest::newRow("whole number") << 7.0 << 3 << "7.000";
        QTest::newRow("minus sign kept on a rounded zero") << -0.04 << 1 << "-0.0";
        QTest::newRow("large") << 1e15 << 2 << "1000000000000000.00";
    }

    void texts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(decimalText(value, decimals), text);
        QCOMPARE(decimalRounded(value, decimals), text.toDouble());
    }

    // A user's locale with a decimal comma changes nothing: readers parse the point.
    void pointWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = decimalText(1234.5, 1);
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("1234.5"));
    }
};

QTEST_GUILESS_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
