#include "xlsx/xlsxtext.h"

bool isCellInSheet(int row, int column)
{
    return row >= 1 && row <= kXlsxMaxRows && column >= 1 && column <= kXlsxMaxColumns;
}

QString columnName(int column)
{
    if (column < 1 || column > kXlsxMaxColumns)
        return QString();
    QString name;
    // Bijective base 26: there is no zero digit, so Z is followed by AA.
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(char16_t(u'A' + digit)));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellReference(int row, int column)
{
    if (!isCellInSheet(row, column))
        return QString();
    return columnName(column) + QString::number(row);
}

QString xmlStorableText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                kept.append(c);
                kept.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        kept.append(c);
    }
    return kept;
}

QString xmlEscaped(const QString &text)
{
    const QString storable = xmlStorableText(text);
    QString escaped;
    escaped.reserve(storable.size() + storable.size() / 8);
    for (const QChar c : storable) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\r':
            // A bare carriage return would be turned into a line feed by every reader.
            escaped += QLatin1String("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace {

// The text cut to at most `units` UTF-16 units between two code points, never
// inside a surrogate pair.
QString cutAtWholeCharacter(const QString &text, int units)
{
    if (text.size() <= units)
        return text;
    int cut = units;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut);
}

QString withoutEndApostrophes(QString name)
{
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name;
}

bool isTaken(const QString &name, const QStringList &taken)
{
    return taken.contains(name, Qt::CaseInsensitive);
}

} // namespace

QString validSheetName(const QString &wanted, const QStringList &taken, int number)
{
    // A tab or line end in an attribute is read back as a space, so "a\tb" and "a b"
    // would clash unseen: every control character becomes '_' like the forbidden ones.
    QString name = wanted;
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    name = xmlStorableText(name);
    for (QChar &c : name) {
        switch (c.unicode()) {
        case '[':
        case ']':
        case ':':
        case '*':
        case '?':
        case '/':
        case '\\':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    name = withoutEndApostrophes(cutAtWholeCharacter(withoutEndApostrophes(name), kXlsxMaxSheetNameLength));
    if (name.isEmpty())
        name = QStringLiteral("Sheet%1").arg(number);
    if (!isTaken(name, taken))
        return name;
    for (int copy = 2;; ++copy) {
        const QString suffix = QStringLiteral(" (%1)").arg(copy);
        const QString base =
            withoutEndApostrophes(cutAtWholeCharacter(name, kXlsxMaxSheetNameLength - suffix.size()));
        const QString candidate = base + suffix;
        if (!isTaken(candidate, taken))
            return candidate;
    }
}
