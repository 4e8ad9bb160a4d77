#include "material/elidedcaption.h"

#include <QFontMetrics>
#include <QVector>

#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

// A text that elidedText cut: where the run at the cut reads right to left, a right-to-left
// mark after the ellipsis takes it into the run; the mark has no width.
QString withCutMark(const QString &cut)
{
    // The last letter kept, past the ellipsis and any spaces or digits, tells the run at the cut.
    const QVector<uint> kept = cut.toUcs4();
    for (int i = kept.size() - 1; i >= 0; --i) {
        switch (QChar::direction(kept.at(i))) {
        case QChar::DirR:
        case QChar::DirAL:
            return cut + QChar(0x200F);
        case QChar::DirL:
            return cut;
        default:
            break;
        }
    }
    return cut;
}

// A part of a place caption cut to `width`, never to less than its ellipsis.
QString elidedPart(const QString &name, const QFontMetrics &metrics, int width)
{
    const QString cut = elidedCaption(name, metrics, width);
    return cut.isEmpty() && !name.isEmpty() ? QString(kEllipsis) : cut;
}

// Cuts part i of the place so that the joined caption fits `width`, the other parts as they are,
// down to its ellipsis at most. Runs of both directions side by side measure apart from each
// alone (a space at a run's cut end moves with the run): the part gives up the difference too.
void cutToFit(QStringList &parts, int i, const QFontMetrics &metrics, int width)
{
    const QString name = parts.at(i);
    const QString least = elidedPart(name, metrics, 0);
    parts[i].clear();
    int left = width - metrics.horizontalAdvance(placeCaption(parts));
    const int step = std::max(1, metrics.averageCharWidth());
    do {
        parts[i] = elidedPart(name, metrics, left);
        left -= std::max(step, metrics.horizontalAdvance(placeCaption(parts)) - width);
    } while (metrics.horizontalAdvance(placeCaption(parts)) > width && parts.at(i) != least);
}

} // namespace

QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width)
{
    const QString cut = metrics.elidedText(caption, Qt::ElideRight, width);
    return cut == caption ? cut : withCutMark(cut);
}

QString placeCaption(const QStringList &names)
{
    return names.join(QLatin1Char('-'));
}

QString elidedPlaceCaption(const QStringList &names, const QFontMetrics &metrics, int width)
{
    const QString whole = placeCaption(names);
    if (names.size() < 2 || metrics.horizontalAdvance(whole) <= width)
        return elidedCaption(whole, metrics, width);
    const int last = names.size() - 1;
    QStringList shown = names;
    QStringList bare = names;
    for (int i = 0; i < last; ++i)
        bare[i] = elidedPart(names.at(i), metrics, 0);
    if (metrics.horizontalAdvance(placeCaption(bare)) <= width) {
        // The room's name fits whole: the region, then the floor, give way as far as it takes.
        for (int i = 0; i < last && metrics.horizontalAdvance(placeCaption(shown)) > width; ++i)
            cutToFit(shown, i, metrics, width);
    } else {
        // Too long a room's name for any box: region and floor keep up to half the width, cut
        // region first, and the room's name takes the rest, cut at its end.
        shown[last].clear();
        for (int i = 0; i < last && metrics.horizontalAdvance(placeCaption(shown)) > width / 2; ++i)
            cutToFit(shown, i, metrics, width / 2);
        shown[last] = names.at(last);
        cutToFit(shown, last, metrics, width);
    }
    // Parts down to their ellipses may still be wider than a very narrow box. Measured as the
    // parts were: elidedText measures text of both directions wider and would cut the room again.
    const QString joined = placeCaption(shown);
    return metrics.horizontalAdvance(joined) <= width ? joined : elidedCaption(joined, metrics, width);
}

QString elidedTextOrPlace(const QString &text, const QStringList &placeNames, const QFontMetrics &metrics,
                          int width)
{
    if (!placeNames.isEmpty() && text == placeCaption(placeNames))
        return elidedPlaceCaption(placeNames, metrics, width);
    return elidedCaption(text, metrics, width);
}

QString elidedFieldCaption(const QString &text, int fieldSize, const QFontMetrics &metrics, int width)
{
    // A cut falls before a character of up to four bytes that did not fit beside the terminator.
    const bool mayBeCut = text.toUtf8().size() >= fieldSize - 4;
    if (!mayBeCut)
        return elidedCaption(text, metrics, width);
    return withCutMark(metrics.elidedText(text + kEllipsis, Qt::ElideRight, width));
}
