#include "material/elidedcaption.h"

#include <QFontMetrics>

QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width)
{
    const QString cut = metrics.elidedText(caption, Qt::ElideRight, width);
    if (cut == caption || !caption.isRightToLeft())
        return cut;
    // Right-to-left embedding ... pop directional formatting: they take no width.
    return QChar(0x202B) + cut + QChar(0x202C);
}
