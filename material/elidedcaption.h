#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

// The caption cut to `width` pixels with an ellipsis at its logical end. Where the text
// at the cut runs right to left, the ellipsis runs with it: drawn in a left-to-right
// line it stands at that run's left, where the text was cut, and not after the run,
// beside the name's first word.
QString elidedCaption(const QString &caption, const QFontMetrics &metrics, int width);

// "region-floor-room": the names of a place joined as every list of rooms shows them.
QString placeCaption(const QStringList &names);
// The same cut to `width` pixels so that the last name, the room's own, shows as long as it
// can: the first names (region, then floor) are cut first, each down to an ellipsis, before
// the room's name loses anything. Rooms of one long region then still read apart.
QString elidedPlaceCaption(const QStringList &names, const QFontMetrics &metrics, int width);
// What a widget that keeps a place's names shows, cut to `width`: while its text is still
// the place's caption, cut as one (elidedPlaceCaption); a text given since, or no names,
// cut at its end (elidedCaption).
QString elidedTextOrPlace(const QString &text, const QStringList &placeNames, const QFontMetrics &metrics,
                          int width);

// A name read from a record's fixed field of `fieldSize` bytes (its terminator included),
// cut to `width`. A name that fills the field to within a character's bytes of its end may
// have been cut there when the record was filled: it ends in an ellipsis even where what
// is left fits.
QString elidedFieldCaption(const QString &text, int fieldSize, const QFontMetrics &metrics, int width);
