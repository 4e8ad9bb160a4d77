/*
 * Places a ripple overlay at twice a widget's size around the same centre, follows the widget's
 * move, resize and parent events, and starts ripples from the overlay's middle.
 */
#include "material/doubledoverlay.h"
#include "material/qtmaterialrippleoverlay.h"

#include <QEvent>

QRect doubledOverlayRect(const QRect& geometry)
{
    // QRect(10, 20, 30, 40) has right 39 and bottom 59, so the centre is (24, 39) and the result
    // QRect(-5, 0, 60, 80).
    const int x1 = geometry.left();
    const int x2 = geometry.right();
    const int y1 = geometry.top();
    const int y2 = geometry.bottom();
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;
    return QRect(cx - (2 * (x2 - x1) + 1) / 2, cy - (2 * (y2 - y1) + 1) / 2,
                 2 * (x2 - x1 + 1), 2 * (y2 - y1 + 1));
}

void keepDoubledOverlay(QWidget* widget, QtMaterialRippleOverlay* overlay, QObject* watched,
                        QEvent* event)
{
    if (!overlay)
        return;

    if (watched == overlay) {
        // Setting the size it already has sends no further Resize, so this does not recurse
        // endlessly.
        if (event->type() == QEvent::Resize)
            overlay->setGeometry(doubledOverlayRect(widget->geometry()));
        return;
    }

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        overlay->setGeometry(doubledOverlayRect(widget->geometry()));
        break;
    case QEvent::ParentChange:
        if (QWidget* parent = widget->parentWidget()) {
            overlay->setParent(parent);
            // setParent() hides a widget, so the overlay must be shown again.
            overlay->show();
        }
        break;
    default:
        break;
    }
}

void addCentredRipple(QtMaterialRippleOverlay* overlay, qreal radius)
{
    if (!overlay)
        return;
    overlay->addRipple(QPoint(qRound(overlay->width() / 2.0), qRound(overlay->height() / 2.0)), radius);
}
