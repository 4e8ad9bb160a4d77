// The rows of a list page's canvas: which rows have widgets and where they
// stand for a scroll position, on lists short and far past the height of any
// widget, and that the wheel and a resize reach them.

#include "energy_logs_messages/listpageparts.h"
#include "energy_logs_messages/rowwindow.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "tests/support/wheelnotches.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class TestRowWindow : public QObject
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
    RowWindow *m_rows = nullptr;

    QScrollBar *bar() const { return m_canvas->verticalScrollBar(); }
    QWidget *viewport() const { return m_canvas->viewport(); }

    // The widget showing the row, or none.
    QWidget *rowAt(int index) const
    {
        for (QWidget *row : m_rows->widgets()) {
            if (static_cast<QLabel *>(row)->text() == QString::number(index))
                return row;
        }
        return nullptr;
    }

    QRect inViewport(const QWidget *row) const { return QRect(row->mapTo(viewport(), QPoint(0, 0)), row->size()); }

    bool wholeInView(int index) const
    {
        const QWidget *row = rowAt(index);
        return row && row->isVisible() && viewport()->rect().contains(inViewport(row));
    }

    QString shown() const
    {
        QStringList texts;
        for (QWidget *row : m_rows->widgets())
            texts << static_cast<QLabel *>(row)->text();
        return texts.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        m_window = new QWidget;
        auto *box = new QtMaterialGroupBox(QString());
        m_canvas = createRowCanvas(box, QStringLiteral("rows"));
        m_rows = new RowWindow(
            m_canvas, box, [box](int index) { return new QLabel(QString::number(index), box); },
            [](QWidget *row, int index) { static_cast<QLabel *>(row)->setText(QString::number(index)); });
        auto *layout = new QVBoxLayout(m_window);
        layout->addWidget(m_canvas);
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void ends_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("fewer rows than the view holds") << 5;
        // 20,000 rows of 60 pixels are past the height a layout gives a widget.
        QTest::newRow("20,000 rows") << 20000;
        // 40,000,000 rows of 60 pixels are past the pixels a scroll bar counts.
        QTest::newRow("40,000,000 rows") << 40000000;
    }

    // Home shows the first row at the top, End the last row whole at the bottom,
    // the middle of the bar the middle of the list; widgets only for the rows in
    // view and one on either side.
    void ends()
    {
        QFETCH(int, count);
        m_rows->reset(count);
        const int fit = viewport()->height() / RowWindow::kPitch + 3;
        QVERIFY2(m_rows->widgets().size() <= qMin(count, fit), qPrintable(shown()));
        if (count == 0) {
            QCOMPARE(bar()->maximum(), 0);
            return;
        }
        QVERIFY(wholeInView(0));
        const int top = inViewport(rowAt(0)).top();
        QVERIFY2(top >= 0 && top < RowWindow::kSpacing, qPrintable(QString::number(top)));

        QTest::keyClick(bar(), Qt::Key_End);
        QVERIFY2(wholeInView(count - 1), qPrintable(shown()));
        QCOMPARE(m_rows->widgets().last(), rowAt(count - 1));
        if (bar()->maximum() > 0) {
            // The space below the last row is the margin above the first.
            QCOMPARE(viewport()->height() - inViewport(rowAt(count - 1)).bottom() - 1, top);
            bar()->setValue(bar()->maximum() / 2);
            QVERIFY2(wholeInView(count / 2), qPrintable(shown()));
        }
        QVERIFY2(m_rows->widgets().size() <= fit, qPrintable(shown()));

        QTest::keyClick(bar(), Qt::Key_Home);
        QVERIFY(wholeInView(0));
        QCOMPARE(inViewport(rowAt(0)).top(), top);
    }

    void wheel_data()
    {
        // A notch moved the Log and Message pages' lists by one row, where every other list moves three.
        addWheelNotchRows();
    }

    // A wheel notch moves the list by the rows the system's wheel setting says, as every
    // windowed list does, and the rows come to stand where the rows stood before.
    void wheel()
    {
        QFETCH(int, lines);
        QFETCH(int, start);
        QFETCH(int, notches);
        QFETCH(int, top);
        m_rows->reset(1000);
        const int firstY = inViewport(rowAt(0)).top();
        bar()->setValue(bar()->value() + start * RowWindow::kPitch);
        QVERIFY(wholeInView(start));
        turnWheelNotches(viewport(), notches, lines);
        QVERIFY(wholeInView(top));
        QVERIFY(!wholeInView(top - 1));
        QCOMPARE(inViewport(rowAt(top)).top(), firstY);
    }

    // A taller canvas is filled with rows down to its new bottom, and End still ends at the last row.
    void resizedCanvas()
    {
        m_rows->reset(1000);
        m_window->resize(800, 1000);
        QTRY_COMPARE(m_window->height(), 1000);
        QWidget *lowest = m_rows->widgets().last();
        QVERIFY2(inViewport(lowest).bottom() >= viewport()->height(), qPrintable(shown()));
        QTest::keyClick(bar(), Qt::Key_End);
        QVERIFY(wholeInView(999));
    }
};

QTEST_MAIN(TestRowWindow)
#include "tst_rowwindow.moc"
