/*
 * Fills its own copy of the pixmap with the colour, weighted by each pixel's existing alpha.
 */
#include "material/pixmaptint.h"

#include <QPainter>

QPixmap tintedPixmap(QPixmap pixmap, const QColor& color)
{
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}
