/*
 * Paints a rounded rectangle in a single colour. The setters store a flag and a colour in the
 * private object and request a repaint; paintEvent() then asks backgroundColor(), which decides
 * between the stored colour and a shade worked out from the theme.
 */
#include "material/qtmaterialpaper.h"
#include "material/qtmaterialpaper_p.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>

QtMaterialPaperPrivate::QtMaterialPaperPrivate(QtMaterialPaper* q)
    : q_ptr(q)
{
}

QtMaterialPaper::QtMaterialPaper(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialPaperPrivate(this))
{
}

QtMaterialPaper::~QtMaterialPaper() = default;

void QtMaterialPaper::setUseThemeColors(bool value)
{
    Q_D(QtMaterialPaper);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialPaper::useThemeColors() const
{
    Q_D(const QtMaterialPaper);
    return d->useThemeColors;
}

void QtMaterialPaper::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialPaper);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialPaper::backgroundColor() const
{
    Q_D(const QtMaterialPaper);
    // An invalid stored colour falls through to the theme shade even with the flag off.
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    // A dark canvas gets a lighter sheet, a light one a darker sheet.
    const QColor canvas = QtMaterialStyle::instance().themeColor(10);
    // black() is 255 minus the largest RGB part. For a canvas of (38, 52, 64) it is 191, so the
    // brightness rises from 64 to about 83; white gives 0 and is darkened to about 212.
    return canvas.black() > 127 ? canvas.lighter(130) : canvas.darker(120);
}

void QtMaterialPaper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(rect(), 5, 5, Qt::AbsoluteSize);
}
