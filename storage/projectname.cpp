#include "storage/projectname.h"

#include <QRegularExpression>
#include <QVector>

namespace {

const QString kForbidden = QStringLiteral("/\\<>:\"|?*");

// What XML 1.0 cannot hold, as project.xml would then no longer parse, and the
// control characters (tab and newline among them) no folder name should carry.
bool isRefusedCharacter(uint code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

// Characters that draw nothing: white space, controls and format characters
// (U+200B, U+2060, U+FEFF ...), halves of pairs, and the rest of what Unicode
// calls default ignorable (variation selectors, Hangul fillers, tags ...).
bool isInvisible(uint code)
{
    if (QChar::isSpace(code))
        return true;
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    static const struct {
        uint first;
        uint last;
    } kIgnorable[] = {{0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
                      {0x2065, 0x2065}, {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0},
                      {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF}};
    for (const auto &range : kIgnorable) {
        if (code >= range.first && code <= range.last)
            return true;
    }
    return false;
}

// One character of a name: a code point, or half a pair standing alone (lone).
struct CodePoint
{
    uint code;
    int position;
    int length;
    bool lone;
};

QVector<CodePoint> codePoints(const QString &name)
{
    QVector<CodePoint> points;
    points.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            points.append({QChar::surrogateToUcs4(c, name.at(i + 1)), i, 2, false});
            ++i;
        } else {
            points.append({c.unicode(), i, 1, c.isSurrogate()});
        }
    }
    return points;
}

bool isRefused(const CodePoint &point)
{
    // Half a pair cannot be written as UTF-8 at all.
    return point.lone || isRefusedCharacter(point.code) || (point.code < 0x80 && kForbidden.contains(QChar(point.code)));
}

bool isReservedDevice(const QString &name)
{
    // Device names stay devices on Windows, with or without an extension.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name).hasMatch();
}

// "[U+0085]": four hex digits at least. Written by hand: a received archive
// may name 10,000 folders with 255 such characters each.
void appendCode(QString &shown, uint code)
{
    static const char kHex[] = "0123456789ABCDEF";
    int digits = 4;
    while (digits < 8 && (code >> (4 * digits)) != 0)
        ++digits;
    shown += QLatin1String("[U+");
    for (int digit = digits - 1; digit >= 0; --digit)
        shown += QLatin1Char(kHex[(code >> (4 * digit)) & 0xF]);
    shown += QLatin1Char(']');
}

} // namespace

bool isValidProjectName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    // Windows drops a trailing dot or blank, so "a." and "a" would share a folder.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    bool visible = false;
    for (const CodePoint &point : codePoints(name)) {
        if (isRefused(point))
            return false;
        if (!isInvisible(point.code))
            visible = true;
    }
    // A name of blanks (U+3000, U+00A0 ...) or invisible characters shows as no name at all.
    if (!visible)
        return false;
    return !isReservedDevice(name);
}

bool isSafePathComponent(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Windows trims trailing dots and blanks: "..", ". ." and "..." all lead up.
    for (const QChar c : name) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return true;
    }
    return false;
}

QString usableProjectName(const QString &name)
{
    if (isValidProjectName(name))
        return name;
    QString kept;
    for (const CodePoint &point : codePoints(name)) {
        if (isRefused(point)) {
            // Tab, newline and U+0085 part words: "a\tb" becomes "a b", not "ab".
            if (!point.lone && QChar::isSpace(point.code))
                kept += QLatin1Char(' ');
            continue;
        }
        kept += name.midRef(point.position, point.length);
    }
    const QVector<CodePoint> points = codePoints(kept);
    const auto trimmed = [](const CodePoint &point) {
        return point.code == '.' || isInvisible(point.code);
    };
    int first = 0;
    int last = points.size() - 1;
    while (first <= last && trimmed(points.at(first)))
        ++first;
    while (last >= first && trimmed(points.at(last)))
        --last;
    const QString candidate = first > last
        ? QString()
        : kept.mid(points.at(first).position,
                   points.at(last).position + points.at(last).length - points.at(first).position);
    return isValidProjectName(candidate) ? candidate : QStringLiteral("Project");
}

QString shownProjectName(const QString &name)
{
    const QVector<CodePoint> points = codePoints(name);
    QVector<bool> invisible(points.size());
    bool visible = false;
    for (int i = 0; i < points.size(); ++i) {
        invisible[i] = isInvisible(points.at(i).code);
        if (!invisible.at(i) && !isRefused(points.at(i)))
            visible = true;
    }
    QString shown;
    shown.reserve(name.size());
    for (int i = 0; i < points.size(); ++i) {
        const CodePoint &point = points.at(i);
        const bool plainBlank = point.code == ' ' && visible;
        if (point.lone || isRefusedCharacter(point.code) || (invisible.at(i) && !plainBlank))
            appendCode(shown, point.code);
        else
            shown += name.midRef(point.position, point.length);
    }
    return shown;
}
