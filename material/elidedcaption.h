#pragma once

#include <QString>

class QFontMetrics;

// The caption cut to `width` pixels with an ellipsis at its logical end. Where the text
// at the cut runs right to left, the ellipsis runs with it: drawn in a left-to-right
// line it stands at that run's left, where the text was cut, and not after the run,
// beside the name's first word.
QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width);
