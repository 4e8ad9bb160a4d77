#pragma once

// The dark bar chart of the meter tiles and the consumption page: one
// labelled bar set over category names (months, days), each value written
// above its bar, the legend below.
//
// A chart costs a graphics scene, axes and their label items, which a page of
// fifty meter tiles would build and lay out on every entry mostly out of view.
// So the widget keeps what the chart shows and makes the chart itself only
// when it first comes into view, just before that frame is painted.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace QtCharts {
class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QValueAxis;
} // namespace QtCharts

class BarChartView : public QWidget
{
    Q_OBJECT

public:
    BarChartView(const QColor &background, const QString &title, qreal top, QWidget *parent = nullptr);

    // New bars under the legend label; the value axis runs from 0 to top.
    void setBars(const QString &label, const QStringList &categories, const QList<qreal> &values, qreal top);
    void setLabel(const QString &label);
    void clearBars();

    // What the chart shows.
    QString label() const { return m_label; }
    QStringList categories() const { return m_categories; }
    QList<qreal> values() const { return m_values; }
    qreal top() const { return m_top; }

    // Whether the chart has been made (it has been in view).
    bool chartMade() const { return m_view != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void makeChart();
    void setTop(qreal top);
    void appendCategories(const QStringList &categories);

    QColor m_background;
    QString m_title;
    QString m_label;
    QStringList m_categories;
    QList<qreal> m_values;
    qreal m_top = 0;

    QtCharts::QChartView *m_view = nullptr;
    QtCharts::QBarSet *m_barSet = nullptr;
    QtCharts::QBarCategoryAxis *m_categoryAxis = nullptr;
    QtCharts::QValueAxis *m_valueAxis = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
