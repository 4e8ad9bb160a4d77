#include "material/elidedcaption.h"

#include <QFontMetrics>
#include <QVector>

QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width)
{
    const QString cut = metrics.elidedText(caption, Qt::ElideRight, width);
    if (cut == caption)
        return cut;
    // The last letter kept, past the ellipsis and any spaces or digits, tells the run at the cut.
    const QVector<uint> kept = cut.toUcs4();
    for (int i = kept.size() - 1; i >= 0; --i) {
        switch (QChar::direction(kept.at(i))) {
        case QChar::DirR:
        case QChar::DirAL:
            // A right-to-left mark after the ellipsis takes it into the run; it has no width.
            return cut + QChar(0x200F);
        case QChar::DirL:
            return cut;
        default:
            break;
        }
    }
    return cut;
}
