/*
 * Paints one connection kind as a choice row with its icon, caption and selected mark, and answers
 * a press by emitting signalsNetworkChanged with that kind.
 */
#include "frame/networkstyleitem.h"

#include "frame/dialoglook.h"

NetworkStyleItem::NetworkStyleItem(NetStyle style, bool selected, QWidget *parent)
    : DynamicWidget(dialogColor(), parent)
    , m_style(style)
    , m_selected(selected)
{
    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &NetworkStyleItem::slotsPressed);
}

void NetworkStyleItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);
    // Painted after the base, so that it lies on top.
    paintChoiceRow(this, netStyleIcon(m_style), m_selected, netStyleCaption(m_style));
}

void NetworkStyleItem::slotsPressed()
{
    emit signalsNetworkChanged(m_style);
}
