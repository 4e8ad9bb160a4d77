#pragma once

#include <QString>

class QFontMetrics;

// The caption cut to `width` pixels with an ellipsis at its logical end. A right-to-left
// caption that was cut is kept in a right-to-left embedding, so that drawn in a
// left-to-right line its ellipsis stands at its left, where the text was cut, and not
// beside its first word.
QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width);
