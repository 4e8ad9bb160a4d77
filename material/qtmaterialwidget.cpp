/*
 * Fills the widget with a theme colour until setBackgroundColor gives it one of its own. Both
 * setters end in update(), and paintEvent asks backgroundColor() afresh, so the choice is made at
 * paint time.
 */
#include "material/qtmaterialwidget.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialwidget_p.h"

#include <QPainter>

QtMaterialWidgetPrivate::QtMaterialWidgetPrivate(QtMaterialWidget* q)
    : q_ptr(q)
{
}

QtMaterialWidget::QtMaterialWidget(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialWidgetPrivate(this))
{
}

QtMaterialWidget::~QtMaterialWidget() = default;

void QtMaterialWidget::setUseThemeColors(bool value)
{
    Q_D(QtMaterialWidget);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialWidget::useThemeColors() const
{
    Q_D(const QtMaterialWidget);
    return d->useThemeColors;
}

void QtMaterialWidget::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialWidget);
    d->backgroundColor = color;
    // A colour of its own has no effect while the flag is set, so setting one clears it.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialWidget::backgroundColor() const
{
    Q_D(const QtMaterialWidget);
    // An invalid colour falls back to slot 10 even with the flag off.
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->backgroundColor;
}

void QtMaterialWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}
