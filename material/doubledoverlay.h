#pragma once

#include <QRect>

class QEvent;
class QObject;
class QWidget;
class QtMaterialRippleOverlay;

// The ripple overlay of a label or icon button covers twice the widget's
// size, centred on it, in the parent's coordinates.
QRect doubledOverlayRect(const QRect& geometry);

// Keeps that overlay in place: call it from the widget's event() (watched is
// the widget) and from its event filter on the overlay (watched is the
// overlay, whose own tracking of the parent this overrides).
void keepDoubledOverlay(QWidget* widget, QtMaterialRippleOverlay* overlay, QObject* watched,
                        QEvent* event);

// A default ripple at the overlay's centre whose radius grows to radius.
void addCentredRipple(QtMaterialRippleOverlay* overlay, qreal radius);
