/*
 * Draws the label text at an offset, scale and colour that the state machine writes as properties,
 * each write asking for a repaint.
 */
#include "material/qtmaterialtextfieldlabel.h"
#include "material/qtmaterialtextfield.h"

#include <QPainter>

QtMaterialTextFieldLabel::QtMaterialTextFieldLabel(QtMaterialTextField* parent)
    : QWidget(parent)
    , m_field(parent)
    , m_scale(1)
    , m_offset(0, 26)
    , m_color(parent->labelColor())
{
    // Twice the set size, so 9.5 gives 19, which the focused state's scale of 0.5 brings back to
    // 9.5.
    QFont font(QStringLiteral("Roboto"), int(2 * parent->labelFontSize()), 57);
    font.setLetterSpacing(QFont::PercentageSpacing, 102);
    setFont(font);
    // Clicks on the label are meant for the field beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QtMaterialTextFieldLabel::~QtMaterialTextFieldLabel() = default;

void QtMaterialTextFieldLabel::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void QtMaterialTextFieldLabel::setOffset(const QPointF& offset)
{
    m_offset = offset;
    update();
}

void QtMaterialTextFieldLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void QtMaterialTextFieldLabel::paintEvent(QPaintEvent*)
{
    if (!m_field->hasLabel())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale acts on the position as well: with a height of 59 and an offset of 10, the
    // baseline at 33 lands on 16.5 at a scale of 0.5.
    painter.scale(m_scale, m_scale);
    painter.setPen(m_color);
    painter.setOpacity(1);
    painter.drawText(QPointF(m_offset.x() + 2, height() - 36 + m_offset.y()), m_field->labelText());
}
