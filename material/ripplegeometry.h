#pragma once

#include <QRect>

// The ripple overlay of a label or icon button: twice the widget's size,
// centred on it, in the parent's coordinates.
QRect doubledOverlayRect(const QRect& geometry);
