/*
 * Turns raw mouse events into one press signal and a fill colour. A left press inside sets
 * m_pressed, a move outside clears it, and a release inside emits signalsPressed if it is still
 * set. Flag and fill change together in setPressed, and paintEvent draws from the stored colour.
 */
#include "frame/dynamicwidget.h"

#include "frame/dialoglook.h"
#include "material/handlerguard.h"

#include <QMouseEvent>
#include <QPainter>

DynamicWidget::DynamicWidget(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_normalColor(color)
    , m_currentColor(color)
{
}

void DynamicWidget::setCircular(bool circular)
{
    m_circular = circular;
    update();
}

bool DynamicWidget::isInside(const QMouseEvent *event) const
{
    // The position is rounded first: on a card 100 wide, x = 99.6 becomes 100 and counts as
    // outside.
    return rect().contains(event->localPos().toPoint());
}

void DynamicWidget::setPressed(bool pressed)
{
    m_pressed = pressed;
    m_currentColor = pressed ? pressedColor() : m_normalColor;
    update();
}

void DynamicWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInside(event))
        setPressed(true);
    QWidget::mousePressEvent(event);
}

void DynamicWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        // Back to the normal colour first, so a handler that opens a modal
        // dialog finds the card already released.
        setPressed(false);
        // A handler may destroy this card, so on false the method returns without touching a
        // member or the base class.
        if (isInside(event) && !outlivesHandlers(this, event, [this] { emit signalsPressed(); }))
            return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DynamicWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving the card ends the press for good: coming back emits nothing.
    if (m_pressed && !isInside(event))
        setPressed(false);
    QWidget::mouseMoveEvent(event);
}

void DynamicWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_circular) {
        painter.setPen(m_currentColor);
        painter.setBrush(m_currentColor);
        // The diameter is the width alone, so a circular card must be at least as high as it is
        // wide.
        painter.drawEllipse(QRect(0, 0, width(), width()));
    } else {
        paintRoundedCard(painter, rect(), m_currentColor);
    }
    painter.end();
    QWidget::paintEvent(event);
}
