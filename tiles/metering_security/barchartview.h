#pragma once

// The dark bar chart of the meter tiles and the consumption page: one
// labelled bar set over category names (months, days), each value written
// above its bar, the legend below.

#include <QColor>
#include <QList>
#include <QStringList>
#include <QtCharts/QChartView>

namespace QtCharts {
class QBarCategoryAxis;
class QBarSet;
class QValueAxis;
} // namespace QtCharts

class BarChartView : public QtCharts::QChartView
{
    Q_OBJECT

public:
    BarChartView(const QColor &background, const QString &title, qreal top, QWidget *parent = nullptr);

    // New bars under the legend label; the value axis runs from 0 to top.
    void setBars(const QString &label, const QStringList &categories, const QList<qreal> &values, qreal top);
    void setLabel(const QString &label);
    void clearBars();

    // What the chart shows.
    QString label() const;
    QStringList categories() const;
    QList<qreal> values() const;
    qreal top() const;

private:
    QtCharts::QBarSet *m_barSet = nullptr;
    QtCharts::QBarCategoryAxis *m_categories = nullptr;
    QtCharts::QValueAxis *m_values = nullptr;
};
