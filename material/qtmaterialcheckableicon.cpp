/*
 * Paints one icon of a checkable in a single colour, at a size and opacity that can be animated.
 * Every setter asks for a repaint, and paintEvent() combines the values, reading the label
 * position from the button.
 */
#include "material/qtmaterialcheckableicon.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialcheckable.h"

#include <QPainter>

QtMaterialCheckableIcon::QtMaterialCheckableIcon(const QIcon& icon, QtMaterialCheckable* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_checkable(parent)
    , m_color(Qt::black)
    , m_iconSize(24)
    , m_opacity(1.0)
{
    // The icon covers the whole button, so without this it would take the clicks meant for it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QtMaterialCheckableIcon::~QtMaterialCheckableIcon() = default;

QSize QtMaterialCheckableIcon::sizeHint() const
{
    return QSize(int(m_iconSize), int(m_iconSize));
}

void QtMaterialCheckableIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void QtMaterialCheckableIcon::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void QtMaterialCheckableIcon::setIconSize(qreal size)
{
    m_iconSize = size;
    update();
}

void QtMaterialCheckableIcon::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void QtMaterialCheckableIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);

    const QPixmap pixmap = tintedPixmap(m_icon.pixmap(24, 24), m_color);
    if (pixmap.isNull())
        return;

    // Keeps the icon centred while its size changes: at a height of 40, size 24 gives an offset of
    // 8 and size 12 gives 14, both centred on 20. The 24 pixel pixmap is scaled by z to match.
    const qreal p = (height() - m_iconSize) / 2.0;
    const qreal z = m_iconSize / 24.0;

    if (m_checkable->labelPosition() != QtMaterialCheckable::LabelBeforeIcon)
        painter.translate(p, p);
    else
        painter.translate(p + width() - 42, p);
    painter.scale(z, z);
    painter.drawPixmap(0, 0, pixmap);
}
