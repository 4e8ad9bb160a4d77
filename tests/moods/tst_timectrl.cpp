// The time entry: the text it shows and gives back, the 59 cap on typed and
// set numbers, the 0 left in an emptied field, and no negative numbers.

#include "material/qtmateriallineedit.h"
#include "moods/timectrl.h"

#include <QSignalSpy>
#include <QtTest>

class TestTimeCtrl : public QObject
{
    Q_OBJECT

private slots:
    void setTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("time");
        QTest::newRow("empty text is 0:0") << "" << "0" << "0" << "0:0";
        QTest::newRow("one number fills the first field") << "7" << "7" << "0" << "7:0";
        QTest::newRow("no leading zeros") << "02:05" << "2" << "5" << "2:5";
        // The cap applies to text set by the page as well as to typed text.
        QTest::newRow("75 shows 59") << "75:3" << "59" << "3" << "59:3";
        QTest::newRow("seconds 60 show 59") << "1:60" << "1" << "59" << "1:59";
        QTest::newRow("stored beyond an hour") << "1092:15" << "59" << "15" << "59:15";
        QTest::newRow("garbage is 0:0") << "ab:cd" << "0" << "0" << "0:0";
        // A sign would reach a byte as 255 and upwards.
        QTest::newRow("negative reads 0") << "-1:-5" << "0" << "0" << "0:0";
    }
    void setTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, time);
        TimeCtrl ctrl;
        ctrl.setTime(QStringLiteral("9:9"));
        ctrl.setTime(text);
        QCOMPARE(ctrl.firstField()->text(), first);
        QCOMPARE(ctrl.secondField()->text(), second);
        QCOMPARE(ctrl.time(), time);
    }

    void typing_data()
    {
        QTest::addColumn<bool>("secondField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("60 into minutes") << false << "60" << "59";
        QTest::newRow("60 into seconds") << true << "60" << "59";
        QTest::newRow("59 stays") << true << "59" << "59";
        // The validator refuses the minus sign: the digits alone arrive.
        QTest::newRow("minus refused") << false << "-7" << "7";
    }
    void typing()
    {
        QFETCH(bool, secondField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TimeCtrl ctrl;
        QtMaterialLineEdit *field = secondField ? ctrl.secondField() : ctrl.firstField();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
    }

    // Only typing counts as an edit; the page's own setTime does not.
    void onlyTypingIsAnEdit()
    {
        TimeCtrl ctrl;
        QSignalSpy edits(&ctrl, &TimeCtrl::timeEdited);
        ctrl.setTime(QStringLiteral("3:4"));
        QCOMPARE(edits.count(), 0);
        QTest::keyClicks(ctrl.firstField(), QStringLiteral("1"));
        QVERIFY(edits.count() > 0);
    }

    // A field left empty shows 0 and counts as 0 before that.
    void emptiedFieldBecomesZero()
    {
        TimeCtrl ctrl;
        ctrl.setTime(QStringLiteral("3:4"));
        ctrl.secondField()->clear();
        QCOMPARE(ctrl.time(), QStringLiteral("3:0"));
        emit ctrl.secondField()->editingFinished();
        QCOMPARE(ctrl.secondField()->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestTimeCtrl)
#include "tst_timectrl.moc"
