/*
 * Works in whole pixels: a 100 x 40 widget at (10, 20) gets a 200 x 80 overlay at (-40, 0).
 */
#include "material/ripplegeometry.h"

QRect doubledOverlayRect(const QRect& geometry)
{
    const int x1 = geometry.left();
    const int x2 = geometry.right();
    const int y1 = geometry.top();
    const int y2 = geometry.bottom();
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;
    return QRect(cx - (2 * (x2 - x1) + 1) / 2, cy - (2 * (y2 - y1) + 1) / 2,
                 2 * (x2 - x1 + 1), 2 * (y2 - y1 + 1));
}
