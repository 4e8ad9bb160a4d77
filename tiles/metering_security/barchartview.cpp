#include "tiles/metering_security/barchartview.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

using namespace QtCharts;

BarChartView::BarChartView(const QColor &background, const QString &title, qreal top, QWidget *parent)
    : QChartView(parent)
{
    // The view's own chart, filled while it is still empty at the view's first size:
    // a chart set on the view whole is laid out there once more, labels and all.
    QChart *chart = this->chart();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setTheme(QChart::ChartThemeDark);
    chart->setBackgroundBrush(background);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (!title.isEmpty())
        chart->setTitle(title);
    m_barSet = new QBarSet(QString());
    auto *series = new QBarSeries;
    series->append(m_barSet);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsAngle(0);
    chart->addSeries(series);
    m_categories = new QBarCategoryAxis;
    chart->addAxis(m_categories, Qt::AlignBottom);
    series->attachAxis(m_categories);
    m_values = new QValueAxis;
    m_values->setRange(0, top);
    m_values->setTitleFont(chart->font());
    chart->addAxis(m_values, Qt::AlignLeft);
    series->attachAxis(m_values);

    setRenderHint(QPainter::Antialiasing);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::All, QPalette::Window, background);
    setPalette(look);
}

void BarChartView::setBars(const QString &label, const QStringList &categories, const QList<qreal> &values,
                           qreal top)
{
    m_barSet->setLabel(label);
    clearBars();
    m_values->setRange(0, top);
    m_categories->clear();
    m_categories->append(categories);
    m_barSet->append(values);
}

void BarChartView::setLabel(const QString &label)
{
    m_barSet->setLabel(label);
}

void BarChartView::clearBars()
{
    if (m_barSet->count() > 0)
        m_barSet->remove(0, m_barSet->count());
}

QString BarChartView::label() const
{
    return m_barSet->label();
}

QStringList BarChartView::categories() const
{
    return m_categories->categories();
}

QList<qreal> BarChartView::values() const
{
    QList<qreal> values;
    for (int i = 0; i < m_barSet->count(); ++i)
        values << m_barSet->at(i);
    return values;
}

qreal BarChartView::top() const
{
    return m_values->max();
}
