/*
 * Checks the message box from outside: it is built with a text, a size and a set number, then
 * examined through its child widgets. One group shows the box without blocking and reads button
 * order, size and window flags once the window is exposed. The other runs it modally, plays one
 * key press or click into it and compares what exec() returns. Children are found by the object
 * names "ok", "cancel" and "text", so renaming one in the box breaks these tests.
 */
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "tests/support/modaldialog.h"

#include <QtTest>

// Lets a data column hold the dialog code itself, since QFETCH reads columns back through the
// meta-type system.
Q_DECLARE_METATYPE(QDialog::DialogCode)

class TestMessageBox : public QObject
{
    Q_OBJECT

private:
    // Buttons from left to right by their object names.
    static QStringList buttonOrder(ZELMessageBox &box)
    {
        // findChildren() follows the object tree, not the screen, so the buttons are sorted by x.
        // The positions count only after layout, so the box must be shown first.
        QList<QtMaterialFlatButton *> buttons = box.findChildren<QtMaterialFlatButton *>();
        std::sort(buttons.begin(), buttons.end(),
                  [](QWidget *a, QWidget *b) { return a->geometry().x() < b->geometry().x(); });
        QStringList names;
        for (QWidget *button : buttons)
            names << button->objectName();
        return names;
    }

private slots:
    void buttonSets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("0: one Ok") << 0 << QStringList{"ok"};
        QTest::newRow("1: Ok, Cancel") << 1 << QStringList{"ok", "cancel"};
        QTest::newRow("2: Cancel, Ok") << 2 << QStringList{"cancel", "ok"};
        QTest::newRow("any other: one Ok") << 7 << QStringList{"ok"};
    }

    // Callers rely on the order and count of buttons of each set.
    void buttonSets()
    {
        QFETCH(int, type);
        QFETCH(QStringList, order);
        ZELMessageBox box(QStringLiteral("Delete the room?"), 400, 160, type);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(buttonOrder(box), order);
        QCOMPARE(box.size(), QSize(400, 160));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
        if (order.size() == 1) {
            auto *ok = box.findChild<QtMaterialFlatButton *>(QStringLiteral("ok"));
            QCOMPARE(ok->width(), 100);
            // The single Ok sits at the right.
            QVERIFY(ok->geometry().right() > box.width() / 2);
        }
    }

    void results_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QDialog::DialogCode>("result");
        // Set 0 has no cancel button and gives three rows; sets 1 and 2 give four each, eleven in
        // all.
        for (int type : {0, 1, 2}) {
            const QByteArray set = QByteArray::number(type);
            QTest::newRow((set + " ok").constData()) << type << "ok" << QDialog::Accepted;
            QTest::newRow((set + " close icon").constData()) << type << "close" << QDialog::Rejected;
            QTest::newRow((set + " escape").constData()) << type << "escape" << QDialog::Rejected;
            if (type != 0)
                QTest::newRow((set + " cancel").constData()) << type << "cancel" << QDialog::Rejected;
        }
    }

    // Only Ok confirms; every other way out is a refusal.
    void results()
    {
        QFETCH(int, type);
        QFETCH(QString, press);
        QFETCH(QDialog::DialogCode, result);
        ZELMessageBox box(QStringLiteral("Sure?"), 300, 160, type);
        // Set up before exec(), which returns only after the dialog has closed. The press is
        // captured by value, and a name other than "escape" or "close" is taken as a button's
        // object name.
        whenModal<ZELMessageBox>([press](ZELMessageBox *shown) {
            if (press == QLatin1String("escape"))
                QTest::keyClick(shown, Qt::Key_Escape);
            else if (press == QLatin1String("close"))
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
            else
                QTest::mouseClick(shown->findChild<QtMaterialFlatButton *>(press), Qt::LeftButton);
        });
        QCOMPARE(box.exec(), int(result));
    }

    // A long text wraps inside the box, which keeps its size.
    void longTextWraps()
    {
        // Three copies of 62 characters make 186, too long for one line in a box 450 pixels wide.
        const QString text = QStringLiteral("Illegally formatted databases,the database will be formatted! ").repeated(3);
        ZELMessageBox box(text, 450, 160, 0);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *label = box.findChild<QtMaterialLabel *>(QStringLiteral("text"));
        QVERIFY(label->wordWrap());
        QCOMPARE(box.size(), QSize(450, 160));
        QVERIFY(label->geometry().right() < box.width());
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
