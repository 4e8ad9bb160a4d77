#include "tiles/metering_security/barchartview.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPair>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace {

struct ChartParts
{
    QtCharts::QChartView *view = nullptr;
    QtCharts::QBarSet *barSet = nullptr;
    QtCharts::QBarCategoryAxis *categories = nullptr;
    QtCharts::QValueAxis *values = nullptr;
};

// The view's own chart, filled while it is still empty at the view's first size:
// a chart set on the view whole is laid out there once more, labels and all.
ChartParts buildChart(const QColor &background, const QString &title, qreal top, bool animated, QWidget *parent)
{
    ChartParts parts;
    parts.view = new QtCharts::QChartView(parent);
    QtCharts::QChart *chart = parts.view->chart();
    if (animated)
        chart->setAnimationOptions(QtCharts::QChart::SeriesAnimations);
    chart->setTheme(QtCharts::QChart::ChartThemeDark);
    chart->setBackgroundBrush(background);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (!title.isEmpty())
        chart->setTitle(title);
    parts.barSet = new QtCharts::QBarSet(QString());
    auto *series = new QtCharts::QBarSeries;
    series->append(parts.barSet);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QtCharts::QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsAngle(0);
    chart->addSeries(series);
    parts.categories = new QtCharts::QBarCategoryAxis;
    chart->addAxis(parts.categories, Qt::AlignBottom);
    series->attachAxis(parts.categories);
    parts.values = new QtCharts::QValueAxis;
    parts.values->setRange(0, top);
    parts.values->setTitleFont(chart->font());
    chart->addAxis(parts.values, Qt::AlignLeft);
    series->attachAxis(parts.values);

    parts.view->setRenderHint(QPainter::Antialiasing);
    parts.view->setAutoFillBackground(true);
    QPalette look = parts.view->palette();
    look.setColor(QPalette::All, QPalette::Window, background);
    parts.view->setPalette(look);
    return parts;
}

// A new chart view's size hints, which depend on its title and on the font
// its texts are laid out in: a layout places the widget before its chart
// exists exactly where it places the chart.
struct ChartHints
{
    QSize size;
    QSize minimum;
};

ChartHints newChartHints(const QString &title)
{
    static QHash<QPair<QString, QString>, ChartHints> known;
    // A chart's scene takes the application's font, not its view's.
    const QPair<QString, QString> key(title, QApplication::font().key());
    auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const ChartParts parts = buildChart(Qt::black, title, 0, false, nullptr);
    const ChartHints hints{parts.view->sizeHint(), parts.view->minimumSizeHint()};
    delete parts.view;
    known.insert(key, hints);
    return hints;
}

// Whether any of the widget lies inside every parent up to its window.
bool insideWindow(const QWidget *widget)
{
    QRect area = widget->rect();
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        area &= w->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    return true;
}

} // namespace

BarChartView::BarChartView(const QColor &background, const QString &title, qreal top, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_title(title)
{
    setTop(top);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::All, QPalette::Window, background);
    setPalette(look);
}

void BarChartView::setTop(qreal top)
{
    // The value axis keeps its range when asked for an inverted or undefined one.
    if (top >= 0 && std::isfinite(top))
        m_top = top;
}

void BarChartView::appendCategories(const QStringList &categories)
{
    // The category axis takes each name once and no null name.
    for (const QString &name : categories) {
        if (!name.isNull() && !m_categories.contains(name))
            m_categories << name;
    }
}

void BarChartView::setBars(const QString &label, const QStringList &categories, const QList<qreal> &values,
                           qreal top)
{
    setLabel(label);
    clearBars();
    setTop(top);
    m_categories.clear();
    appendCategories(categories);
    m_values = values;
    if (!m_view)
        return;
    m_valueAxis->setRange(0, m_top);
    m_categoryAxis->clear();
    m_categoryAxis->append(m_categories);
    m_barSet->append(m_values);
}

void BarChartView::setLabel(const QString &label)
{
    m_label = label;
    if (m_view)
        m_barSet->setLabel(label);
}

void BarChartView::clearBars()
{
    m_values.clear();
    if (m_view && m_barSet->count() > 0)
        m_barSet->remove(0, m_barSet->count());
}

QSize BarChartView::sizeHint() const
{
    return m_view ? QWidget::sizeHint() : newChartHints(m_title).size;
}

QSize BarChartView::minimumSizeHint() const
{
    return m_view ? QWidget::minimumSizeHint() : newChartHints(m_title).minimum;
}

void BarChartView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_view)
        return;
    // Every repaint of the window is announced to it first: the moment to make
    // a chart that has come into view, so that it is in the frame painted next.
    QWidget *shownIn = window();
    if (shownIn != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = shownIn;
        m_watchedWindow->installEventFilter(this);
    }
}

bool BarChartView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest && watched == m_watchedWindow && !m_view && isVisible()
        && insideWindow(this))
        makeChart();
    return QWidget::eventFilter(watched, event);
}

void BarChartView::paintEvent(QPaintEvent *)
{
    // Painted without the window's announcement (a first exposure, a grab):
    // the chart follows in the next frame.
    if (!m_view)
        QMetaObject::invokeMethod(this, &BarChartView::makeChart, Qt::QueuedConnection);
}

void BarChartView::makeChart()
{
    if (m_view)
        return;
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = nullptr;
    }
    // Bars already read are shown as they stand; only later readings grow.
    const bool hasBars = !m_values.isEmpty();
    const ChartParts parts = buildChart(m_background, m_title, m_top, !hasBars, this);
    m_view = parts.view;
    m_barSet = parts.barSet;
    m_categoryAxis = parts.categories;
    m_valueAxis = parts.values;
    m_barSet->setLabel(m_label);
    m_categoryAxis->append(m_categories);
    m_barSet->append(m_values);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setGeometry(rect());
    if (isVisible())
        m_view->show();
    if (hasBars) {
        QtCharts::QChart *chart = m_view->chart();
        const auto animate = [chart] { chart->setAnimationOptions(QtCharts::QChart::SeriesAnimations); };
        QMetaObject::invokeMethod(chart, animate, Qt::QueuedConnection);
    }
}
