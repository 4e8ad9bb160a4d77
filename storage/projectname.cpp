#include "storage/projectname.h"

#include <QRegularExpression>

namespace {

// What XML 1.0 cannot hold, as project.xml would then no longer parse, and the
// control characters (tab and newline among them) no folder name should carry.
bool isRefusedCharacter(uint code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

} // namespace

bool isValidProjectName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    // Windows drops a trailing dot or blank, so "a." and "a" would share a folder.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    bool onlySpace = true;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // Half a pair cannot be written as UTF-8 at all.
            return false;
        }
        if (isRefusedCharacter(code) || forbidden.contains(c))
            return false;
        if (!QChar::isSpace(code))
            onlySpace = false;
    }
    // A name of blanks only (U+3000, U+00A0 ...) shows as no name at all.
    if (onlySpace)
        return false;
    // Device names stay devices on Windows, with or without an extension.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return !reserved.match(name).hasMatch();
}
