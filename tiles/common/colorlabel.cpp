/*
 * Paints a filled circle with an optional centred caption; the setters just store a value and
 * schedule a repaint, which reads it back.
 */
#include "tiles/common/colorlabel.h"

#include "material/qtmaterialstyle.h"

#include <QPainter>

ColorLabel::ColorLabel(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(40, 40);
}

void ColorLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void ColorLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

void ColorLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
    if (m_text.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    // Text is drawn with the pen, still NoPen from the circle, so without this no caption would
    // show.
    painter.setPen(m_textColor);
    // Elision measures with the painter's own font and cuts at the full 40-pixel width, not the
    // circle's narrower chord.
    painter.drawText(rect(), Qt::AlignCenter, QFontMetrics(font).elidedText(m_text, Qt::ElideRight, width()));
}
