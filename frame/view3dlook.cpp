/*
 * Geometry and painting for a picture with square icons placed on it. The rectangle functions only
 * compute; the paint functions draw with the caller's painter, and a picture that cannot be loaded
 * is skipped without a word.
 */
#include "frame/view3dlook.h"

#include "frame/picturepaths.h"
#include "material/elidedcaption.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kPictureMargin = 10;
constexpr int kLineHeight = 20;

// One axis of a drop: the centre held, the far edge at extent - 81, never below 0.
int dropCoordinate(int point, int extent)
{
    int corner = std::max(point - kView3DIconSize / 2, 0);
    // With an extent of 500, a drop at 480 gives corner 440, whose icon would end at 519, so it
    // moves back to 419.
    if (corner + kView3DIconSize - 1 >= extent - 1)
        corner = extent - kView3DIconSize - 1;
    // An extent below 81 makes the corner negative again: 60 gives -21, held at 0.
    return std::max(corner, 0);
}

} // namespace

QRect view3DPictureRect(const QSize &area)
{
    return QRect(kPictureMargin, kPictureMargin, area.width() - 2 * kPictureMargin,
                 area.height() - 2 * kPictureMargin);
}

QRect view3DIconSquare(const QPoint &topLeft)
{
    return QRect(topLeft, QSize(kView3DIconSize, kView3DIconSize));
}

QPoint view3DDropCorner(const QPoint &point, const QSize &area)
{
    return QPoint(dropCoordinate(point.x(), area.width()), dropCoordinate(point.y(), area.height()));
}

void paintView3DPicture(QPainter &painter, const QString &pictureName, const QSize &area)
{
    const QString path = view3DPicturePath(pictureName);
    if (path.isEmpty())
        return;
    const QPixmap picture(path);
    // The picture is scaled to fill the rectangle, whatever its own proportions.
    if (!picture.isNull())
        painter.drawPixmap(view3DPictureRect(area), picture);
}

void paintView3DDisc(QPainter &painter, const QRect &square, const QColor &color)
{
    // The caller's pen and brush survive the disc, so it can be drawn between other steps.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(square);
    painter.restore();
}

void paintView3DImage(QPainter &painter, const QString &path, const QRect &rect)
{
    const QPixmap picture(path);
    if (!picture.isNull())
        painter.drawPixmap(rect, picture);
}

// `top` counts from the upper edge of the square. Set the font on the painter before the call, as
// the text is elided by its metrics. Unlike the disc, this leaves the painter with the new pen and
// no brush.
void paintView3DLine(QPainter &painter, const QRect &square, int top, const QString &text, const QColor &color)
{
    const QRect line(square.x(), square.y() + top, kView3DIconSize, kLineHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(color);
    const QString shown = elidedCaption(text, QFontMetrics(painter.font()), kView3DIconSize);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter, shown);
}
