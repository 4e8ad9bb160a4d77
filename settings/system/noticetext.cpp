#include "settings/system/noticetext.h"

#include "storage/projectname.h"

#include <QTextBoundaryFinder>

QString cutForNotice(const QString &text, int length)
{
    if (text.size() <= length)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(length);
    int end = graphemes.isAtBoundary() ? length : qMax(0, graphemes.toPreviousBoundary());
    const int open = end > 0 ? text.lastIndexOf(QLatin1Char('['), end - 1) : -1;
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
    if (open > 0 && (close < 0 || close >= end) && text.midRef(open).startsWith(QLatin1String("[U+")))
        end = open;
    return text.left(end) + QChar(0x2026);
}

QString outsideTextForNotice(const QString &text, int length)
{
    // Only what can be shown is looked at, a service may send megabytes; the one
    // character more makes the cut show.
    return cutForNotice(shownProjectName(text.left(length + 1)), length);
}
