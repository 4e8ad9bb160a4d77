#include "settings/system/importnotice.h"

#include "settings/system/noticetext.h"

#include <QCoreApplication>

namespace {

// Beyond these the text only grows, and tells the user nothing new.
constexpr int kReasonsShown = 3;
constexpr int kNameChars = 32;
constexpr int kWhyChars = 100;

QString translated(const char *text)
{
    return QCoreApplication::translate("ProjectDownloadDlg", text);
}

// The name ends at the last ": ": a reason has none, a refused name may.
QString shortReason(const QString &reason)
{
    const int colon = reason.lastIndexOf(QLatin1String(": "));
    if (colon < 0)
        return cutForNotice(reason, kNameChars + kWhyChars);
    return cutForNotice(reason.left(colon), kNameChars) + QLatin1String(": ")
        + cutForNotice(reason.mid(colon + 2), kWhyChars);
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
