// The meter chart makes its chart only once it comes into view: what it shows
// is kept meanwhile, and the frame that first shows it is already complete.

#include "tiles/metering_security/barchartview.h"

#include "tests/support/messagecapture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <cmath>

using namespace QtCharts;

namespace {

constexpr int kCharts = 6;
constexpr int kChartHeight = 300;

struct Column
{
    QScrollArea area;
    QList<BarChartView *> charts;

    Column()
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < kCharts; ++i) {
            auto *chart = new BarChartView(QColor(0x40, 0x50, 0x60), QStringLiteral("Chart %1").arg(i), 200);
            chart->setFixedHeight(kChartHeight);
            layout->addWidget(chart);
            charts << chart;
        }
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(600, kChartHeight + 20);
    }

    void show()
    {
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
    }

    // Scrolled to the last chart and one repaint of the window delivered, as the
    // event loop would next; the screen as that repaint left it.
    QImage scrollToLastFrame()
    {
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QEvent repaint(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&area, &repaint);
        return area.screen()->grabWindow(area.winId()).toImage();
    }
};

QChart *madeChart(BarChartView *view)
{
    auto *chartView = view->findChild<QChartView *>();
    return chartView ? chartView->chart() : nullptr;
}

const QStringList kMonths{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Feb"), QString(),
                          QStringLiteral("Mar")};
const QList<qreal> kValues{12.5, 40, 7, 0, 88};

} // namespace

class tst_BarChartView : public QObject
{
    Q_OBJECT

private slots:
    void madeWhenInView();
    void firstFrameComplete();
    void earlyAndLateAgree_data();
    void earlyAndLateAgree();
    void sizeHintPerFont();
};

// Charts out of view cost nothing, yet read back what was set, exactly as the
// chart made later shows it (the category axis drops repeated and null names).
void tst_BarChartView::madeWhenInView()
{
    Column column;
    BarChartView *last = column.charts.last();
    last->setBars(QStringLiteral("CNY"), kMonths, kValues, 100);
    column.show();

    QVERIFY(column.charts.first()->chartMade());
    for (int i = 2; i < kCharts; ++i)
        QVERIFY2(!column.charts.at(i)->chartMade(), qPrintable(QString::number(i)));
    const QStringList shownMonths{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar")};
    QCOMPARE(last->categories(), shownMonths);
    QCOMPARE(last->values(), kValues);
    QCOMPARE(last->top(), 100.0);
    QCOMPARE(last->label(), QStringLiteral("CNY"));

    column.area.verticalScrollBar()->setValue(column.area.verticalScrollBar()->maximum());
    QTRY_VERIFY(last->chartMade());
    QVERIFY(!column.charts.at(2)->chartMade());
    QChart *chart = madeChart(last);
    QVERIFY(chart);
    const auto *series = qobject_cast<QBarSeries *>(chart->series().value(0));
    QVERIFY(series);
    QBarSet *bars = series->barSets().value(0);
    QCOMPARE(bars->label(), QStringLiteral("CNY"));
    QCOMPARE(bars->count(), kValues.size());
    for (int i = 0; i < kValues.size(); ++i)
        QCOMPARE(bars->at(i), kValues.at(i));
    auto *months = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    QCOMPARE(months->categories(), shownMonths);
    const auto *range = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    QCOMPARE(range->max(), 100.0);

    // A made chart follows later changes.
    last->clearBars();
    QCOMPARE(bars->count(), 0);
    QVERIFY(last->values().isEmpty());
}

// A chart scrolled into view is made before the repaint that shows it, laid
// out and with bars read earlier standing at their height rather than growing
// from zero: that first frame is the one the screen keeps.
void tst_BarChartView::firstFrameComplete()
{
    Column column;
    column.charts.last()->setBars(QStringLiteral("CNY"), kMonths, kValues, 100);
    column.show();

    const QImage first = column.scrollToLastFrame();
    QVERIFY(column.charts.last()->chartMade());
    // Longer than the bars' growth would take, had it started.
    QTest::qWait(1500);
    const QImage settled = column.area.screen()->grabWindow(column.area.winId()).toImage();
    QCOMPARE(first.size(), settled.size());
    QVERIFY(first == settled);
}

void tst_BarChartView::earlyAndLateAgree_data()
{
    QTest::addColumn<qreal>("top");
    QTest::newRow("valid top") << 100.0;
    QTest::newRow("inverted top") << -50.0;
    QTest::newRow("undefined top") << qQNaN();
    QTest::newRow("infinite top") << qInf();
}

// A chart made before its bars arrive (in view at once) and one made after
// (scrolled into view) are given the same raw bars: both show the names once
// each and keep their top when the new one cannot be shown; neither hands its
// axes what the view itself refused (their own warnings give that away).
void tst_BarChartView::earlyAndLateAgree()
{
    QFETCH(qreal, top);
    Column column;
    column.show();
    BarChartView *early = column.charts.first();
    BarChartView *late = column.charts.last();
    QVERIFY(early->chartMade());
    QVERIFY(!late->chartMade());
    const MessageCapture messages;
    for (BarChartView *view : {early, late})
        view->setBars(QStringLiteral("CNY"), kMonths, kValues, top);
    column.area.verticalScrollBar()->setValue(column.area.verticalScrollBar()->maximum());
    QTRY_VERIFY(late->chartMade());

    QStringList shown;
    for (BarChartView *view : {early, late}) {
        QChart *chart = madeChart(view);
        auto *months = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        const auto *range = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
        shown << QStringLiteral("%1 | %2..%3")
                     .arg(months->categories().join(QLatin1Char(',')))
                     .arg(range->min())
                     .arg(range->max());
    }
    const qreal expectedTop = std::isfinite(top) && top >= 0 ? top : 200;
    const QString expected = QStringLiteral("Jan,Feb,Mar | 0..%1").arg(expectedTop);
    QCOMPARE(shown, (QStringList{expected, expected}));
    QStringList refused = MessageCapture::lines().filter(QStringLiteral("invalid range"));
    refused += MessageCapture::lines().filter(QStringLiteral("NaN"));
    QCOMPARE(refused, QStringList());
}

// Before its chart is made the view asks a layout for the room a new chart
// takes, which grows with the font the chart's texts are set in.
void tst_BarChartView::sizeHintPerFont()
{
    const QFont original = QApplication::font();
    const auto hintIn = [&original](int points) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);
        const BarChartView view(QColor(0x40, 0x50, 0x60), QStringLiteral("Same title"), 200);
        return qMakePair(view.sizeHint(), view.minimumSizeHint());
    };
    const auto small = hintIn(6);
    const auto large = hintIn(30);
    const auto smallAgain = hintIn(6);
    QApplication::setFont(original);
    QVERIFY2(large.first.height() > small.first.height(),
             qPrintable(QStringLiteral("%1 / %2").arg(large.first.height()).arg(small.first.height())));
    QVERIFY(large.first.width() > small.first.width());
    QCOMPARE(smallAgain, small);
}

QTEST_MAIN(tst_BarChartView)
#include "tst_barchartview.moc"
