/*
 * Parses the tab-separated manifest into entries, one per line, and accepts it whole or not at
 * all. load() reads the file and hands its bytes to parse(), which checks each field in turn; the
 * first bad line goes through fail(), which empties the list and records the line number.
 */
#include "resources/generator/resourcemanifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Path, style, size, glyph, colour and caption, in that order. A line needs all five tabs even
// when its last fields are empty.
const int kColumns = 6;

} // namespace

bool ResourceManifest::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Without this, a failed load would leave the entries of an earlier one in place.
        m_entries.clear();
        m_error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return parse(file.readAll());
}

bool ResourceManifest::parse(const QByteArray &text)
{
    m_entries.clear();
    m_error.clear();
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    QSet<QString> seen;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Counted from 1 and over skipped lines too, so the number in a message matches what an
        // editor shows.
        const int lineNo = i + 1;
        QString line = QString::fromUtf8(lines.at(i));
        // Files with CR LF line ends would otherwise carry the CR into the caption, the last
        // column.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;

        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != kColumns)
            return fail(lineNo, QStringLiteral("expected %1 tab-separated columns, found %2")
                                    .arg(kColumns).arg(fields.size()));
        ResourceEntry entry;
        entry.line = lineNo;
        entry.path = fields.at(0);
        entry.style = fields.at(1);
        entry.glyph = fields.at(3);
        entry.caption = fields.at(5);

        // Paths become file names in the build tree: no way out of it.
        if (!entry.path.startsWith(QLatin1String(":/")) || entry.path.size() < 3
            || entry.path.contains(QLatin1String("..")) || entry.path.contains(QLatin1String("//"))
            || entry.path.endsWith(QLatin1Char('/')))
            return fail(lineNo, QStringLiteral("\"%1\" is not a resource file path").arg(entry.path));
        if (seen.contains(entry.path))
            return fail(lineNo, QStringLiteral("\"%1\" is listed twice").arg(entry.path));
        seen.insert(entry.path);
        if (entry.style.isEmpty())
            return fail(lineNo, QStringLiteral("no style for \"%1\"").arg(entry.path));

        if (!fields.at(2).isEmpty()) {
            const QRegularExpressionMatch match = sizePattern.match(fields.at(2));
            // toInt() gives 0 for a number too large for an int, so "99999999999x10" is refused by
            // the same test as "0x10".
            const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
            const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
            if (width < 1 || height < 1 || width > 4096 || height > 4096)
                return fail(lineNo, QStringLiteral("size \"%1\" is not WIDTHxHEIGHT").arg(fields.at(2)));
            entry.size = QSize(width, height);
        }
        // The glyph becomes a file name inside the glyph folder, so it must not lead to another
        // one.
        if (entry.glyph.contains(QLatin1Char('/')) || entry.glyph.contains(QLatin1String("..")))
            return fail(lineNo, QStringLiteral("glyph \"%1\" is not an icon name").arg(entry.glyph));
        if (!fields.at(4).isEmpty()) {
            entry.colour = QColor(fields.at(4));
            if (!entry.colour.isValid())
                return fail(lineNo, QStringLiteral("colour \"%1\" is not a colour").arg(fields.at(4)));
        }
        m_entries.append(entry);
    }
    return true;
}

// Returns false so that parse() can report and leave in a single statement.
bool ResourceManifest::fail(int line, const QString &why)
{
    m_entries.clear();
    m_error = QStringLiteral("manifest line %1: %2").arg(line).arg(why);
    return false;
}
