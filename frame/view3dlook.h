#pragma once

// How a room's 3D view is laid out and drawn, by the operating overlays and by
// the icon placement editors alike: an icon stored by one stands on the same
// spot of the picture in the other whenever both areas have the same size.
// Icon corners are unscaled pixels of the area, counted from its top left;
// the picture is stretched over the area less a 10-pixel margin, whatever its
// own size.

#include <QPoint>
#include <QRect>
#include <QSize>

class QColor;
class QPainter;
class QString;

inline constexpr int kView3DIconSize = 80;

// (10, 10) of the area's width - 20 by its height - 20.
QRect view3DPictureRect(const QSize &area);
// The square an icon covers from its top left, edges included.
QRect view3DIconSquare(const QPoint &topLeft);
// The corner of an icon held by its centre at `point`, kept inside the area
// (0 to width - 81 and 0 to height - 81) and never below 0 in an area smaller
// than an icon.
QPoint view3DDropCorner(const QPoint &point, const QSize &area);

// The room's picture (picturepaths' rule for 3D views) stretched over the
// picture rectangle; nothing for a missing or unreadable one.
void paintView3DPicture(QPainter &painter, const QString &pictureName, const QSize &area);
// Parts of an icon: the disc filling its square, an image stretched into a
// rectangle (nothing when it cannot be read), and a text line `top` pixels
// below the square's top, 80 by 20, centred and elided at the right, in the
// painter's font.
void paintView3DDisc(QPainter &painter, const QRect &square, const QColor &color);
void paintView3DImage(QPainter &painter, const QString &path, const QRect &rect);
void paintView3DLine(QPainter &painter, const QRect &square, int top, const QString &text, const QColor &color);
