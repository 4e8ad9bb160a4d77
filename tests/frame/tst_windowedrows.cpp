// The windowed list's keyboard among other controls of its window.

#include "frame/windowedrows.h"
#include "material/qtmaterialcanvas.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestWindowedRows : public QObject
{
    Q_OBJECT

private slots:
    // Entries that take the focus themselves keep it at the list's ends only when nothing
    // else in the window takes the keyboard: here a button follows the list, and Tab on the
    // last entry goes on to it (the keyboard is not held in the list), Backtab comes back.
    void tabLeavesForTheWindowsNextStop()
    {
        QWidget window;
        auto *canvas = new QtMaterialCanvas(&window);
        canvas->setFixedHeight(200);
        auto *after = new QPushButton(QStringLiteral("after"), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(canvas);
        layout->addWidget(after);
        WindowedRows *rows = nullptr;
        rows = new WindowedRows(canvas, 40, 0, [&rows](int index) {
            auto *row = new QWidget(rows);
            row->setObjectName(QString::number(index));
            row->setFocusPolicy(Qt::TabFocus);
            return row;
        });
        rows->reset(50);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        rows->focusRow(49);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("49"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("49"));
    }
};

QTEST_MAIN(TestWindowedRows)
#include "tst_windowedrows.moc"
