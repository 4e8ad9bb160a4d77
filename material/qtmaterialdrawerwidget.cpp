/*
 * Places and paints the sliding panel of a drawer, whose stored offset shifts it sideways against
 * its parent.
 */
#include "material/qtmaterialdrawerwidget.h"
#include "material/qtmaterialstyle.h"

#include <QLinearGradient>
#include <QPainter>

QtMaterialDrawerWidget::QtMaterialDrawerWidget(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
{
}

QtMaterialDrawerWidget::~QtMaterialDrawerWidget() = default;

void QtMaterialDrawerWidget::setOffset(int offset)
{
    m_offset = offset;
    // Without a parent there is no rectangle to shift, so only the offset is stored.
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect().translated(offset, 0));
    update();
}

void QtMaterialDrawerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QtMaterialStyle::instance().themeColor(10));
    painter.drawRect(QRect(0, 0, width() - 16, height()));

    // The last 16 pixels are left out of the body above and hold the shadow: at width 250 it fades
    // from x = 234 to 250.
    QLinearGradient gradient(QPointF(width() - 16, 0), QPointF(width(), 0));
    gradient.setColorAt(0, QColor(0, 0, 0, 80));
    gradient.setColorAt(0.5, QColor(0, 0, 0, 20));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(gradient);
    painter.drawRect(QRect(width() - 16, 0, 16, height()));
}

QRect QtMaterialDrawerWidget::overlayGeometry() const
{
    return QtMaterialOverlayWidget::overlayGeometry().translated(m_offset, 0);
}
