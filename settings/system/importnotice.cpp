#include "settings/system/importnotice.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace {

// Beyond these the text only grows, and tells the user nothing new.
constexpr int kReasonsShown = 3;
constexpr int kNameChars = 32;
constexpr int kWhyChars = 100;

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectDownloadDlg", text);
}

// The first `length` characters at most, never half a character, nor half of a
// code such as "[U+0085]" that stands for one; "…" marks the cut.
QString cut(const QString &text, int length)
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

// The name ends at the last ": ": a reason has none, a refused name may.
QString shortReason(const QString &reason)
{
    const int colon = reason.lastIndexOf(QLatin1String(": "));
    if (colon < 0)
        return cut(reason, kNameChars + kWhyChars);
    return cut(reason.left(colon), kNameChars) + QLatin1String(": ") + cut(reason.mid(colon + 2), kWhyChars);
}

} // namespace

QString notImportedNotice(const QStringList &skipped)
{
    QStringList shown;
    for (int i = 0; i < skipped.size() && i < kReasonsShown; ++i)
        shown << shortReason(skipped.at(i));
    const QString reasons = shown.join(QLatin1String("; "));
    if (skipped.size() <= kReasonsShown)
        return translated("Not imported: %1").arg(reasons);
    // One pass: a name may hold "%3" itself.
    return translated("Not imported (%1 folders): %2; and %3 more")
        .arg(QString::number(skipped.size()), reasons, QString::number(skipped.size() - kReasonsShown));
}
