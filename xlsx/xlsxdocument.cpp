#include "xlsx/xlsxdocument.h"

#include "xlsx/xlsxpackage.h"
#include "xlsx/xlsxtext.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSaveFile>
#include <QVector>

#include <cmath>

namespace QXlsx {

namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";

struct Cell {
    enum Kind { Text, Number, Boolean };
    Kind kind = Text;
    // The text of a string cell, or the number or 0/1 as written in <v>.
    QString value;
};

struct Sheet {
    QString name;
    QMap<int, QMap<int, Cell>> rows;
    QVector<CellRange> merges;
};

bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedType(int type)
{
    switch (type) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

Cell cellOf(const QVariant &value)
{
    Cell cell;
    const int type = value.userType();
    if (isIntegerType(type)) {
        cell.kind = Cell::Number;
        cell.value = QString::number(value.toLongLong());
    } else if (isUnsignedType(type)) {
        cell.kind = Cell::Number;
        cell.value = QString::number(value.toULongLong());
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            cell.kind = Cell::Number;
            cell.value = QString::number(number, 'g', QLocale::FloatingPointShortest);
        } else {
            // A number cell cannot hold infinity or NaN.
            cell.value = value.toString();
        }
    } else if (type == QMetaType::Bool) {
        cell.kind = Cell::Boolean;
        cell.value = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        cell.value = value.toString();
    }
    return cell;
}

QByteArray contentTypesXml(int sheetCount)
{
    QString xml = QLatin1String(kXmlHead);
    xml += QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                          "<Default Extension=\"rels\" "
                          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                          "<Override PartName=\"/xl/workbook.xml\" "
                          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>");
    for (int i = 1; i <= sheetCount; ++i)
        xml += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" "
                              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>")
                   .arg(i);
    xml += QStringLiteral("<Override PartName=\"/xl/styles.xml\" "
                          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                          "<Override PartName=\"/xl/sharedStrings.xml\" "
                          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                          "</Types>");
    return xml.toUtf8();
}

QByteArray packageRelsXml()
{
    return (QLatin1String(kXmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kPackageRelNs))
            + QStringLiteral("<Relationship Id=\"rId1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                             "Target=\"xl/workbook.xml\"/></Relationships>"))
        .toUtf8();
}

QByteArray workbookXml(const QVector<Sheet> &sheets)
{
    QString xml = QLatin1String(kXmlHead);
    xml += QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>")
               .arg(QLatin1String(kMainNs), QLatin1String(kRelNs));
    for (int i = 0; i < sheets.size(); ++i)
        xml += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                   .arg(xmlEscaped(sheets.at(i).name))
                   .arg(i + 1);
    xml += QStringLiteral("</sheets></workbook>");
    return xml.toUtf8();
}

QByteArray workbookRelsXml(int sheetCount)
{
    QString xml = QLatin1String(kXmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kPackageRelNs));
    for (int i = 1; i <= sheetCount; ++i)
        xml += QStringLiteral("<Relationship Id=\"rId%1\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                              "Target=\"worksheets/sheet%1.xml\"/>")
                   .arg(i);
    xml += QStringLiteral("<Relationship Id=\"rId%1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                          "Target=\"styles.xml\"/>")
               .arg(sheetCount + 1);
    xml += QStringLiteral("<Relationship Id=\"rId%1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                          "Target=\"sharedStrings.xml\"/>")
               .arg(sheetCount + 2);
    xml += QStringLiteral("</Relationships>");
    return xml.toUtf8();
}

// One font, the two fills every reader expects, one border and one plain cell look.
QByteArray stylesXml()
{
    return (QLatin1String(kXmlHead)
            + QStringLiteral("<styleSheet xmlns=\"%1\">").arg(QLatin1String(kMainNs))
            + QStringLiteral("<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
                             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                             "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                             "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                             "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                             "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                             "</styleSheet>"))
        .toUtf8();
}

// The shared string table: each distinct text once, in order of first use.
class SharedStrings
{
public:
    int indexOf(const QString &text)
    {
        const auto found = m_index.constFind(text);
        if (found != m_index.constEnd()) {
            ++m_uses;
            return found.value();
        }
        const int index = m_texts.size();
        m_index.insert(text, index);
        m_texts.append(text);
        ++m_uses;
        return index;
    }

    QByteArray xml() const
    {
        QString xml = QLatin1String(kXmlHead);
        xml += QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%3\">")
                   .arg(QLatin1String(kMainNs))
                   .arg(m_uses)
                   .arg(m_texts.size());
        for (const QString &text : m_texts)
            xml += QStringLiteral("<si><t xml:space=\"preserve\">") + xmlEscaped(text) + QStringLiteral("</t></si>");
        xml += QStringLiteral("</sst>");
        return xml.toUtf8();
    }

private:
    QHash<QString, int> m_index;
    QStringList m_texts;
    int m_uses = 0;
};

QByteArray worksheetXml(const Sheet &sheet, SharedStrings &strings)
{
    QString xml = QLatin1String(kXmlHead);
    xml += QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(QLatin1String(kMainNs), QLatin1String(kRelNs));
    xml += QStringLiteral("<sheetData>");
    for (auto row = sheet.rows.constBegin(); row != sheet.rows.constEnd(); ++row) {
        xml += QStringLiteral("<row r=\"%1\">").arg(row.key());
        for (auto column = row.value().constBegin(); column != row.value().constEnd(); ++column) {
            const Cell &cell = column.value();
            const QString reference = cellReference(row.key(), column.key());
            switch (cell.kind) {
            case Cell::Text:
                xml += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(reference).arg(strings.indexOf(cell.value));
                break;
            case Cell::Number:
                xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(reference, cell.value);
                break;
            case Cell::Boolean:
                xml += QStringLiteral("<c r=\"%1\" t=\"b\"><v>%2</v></c>").arg(reference, cell.value);
                break;
            }
        }
        xml += QStringLiteral("</row>");
    }
    xml += QStringLiteral("</sheetData>");
    if (!sheet.merges.isEmpty()) {
        xml += QStringLiteral("<mergeCells count=\"%1\">").arg(sheet.merges.size());
        for (const CellRange &range : sheet.merges)
            xml += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(range.toString());
        xml += QStringLiteral("</mergeCells>");
    }
    xml += QStringLiteral("</worksheet>");
    return xml.toUtf8();
}

} // namespace

struct Document::Data {
    QVector<Sheet> sheets;
    mutable QString error;

    Sheet &current()
    {
        if (sheets.isEmpty())
            addSheet(QString());
        return sheets.last();
    }

    void addSheet(const QString &wanted)
    {
        QStringList taken;
        for (const Sheet &sheet : qAsConst(sheets))
            taken << sheet.name;
        Sheet sheet;
        sheet.name = validSheetName(wanted, taken, sheets.size() + 1);
        sheets.append(sheet);
    }
};

Document::Document()
    : d(new Data)
{
}

Document::~Document() = default;

bool Document::addSheet(const QString &name, AbstractSheet::SheetType type)
{
    if (type != AbstractSheet::ST_WorkSheet)
        return false;
    d->addSheet(name);
    return true;
}

QStringList Document::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : qAsConst(d->sheets))
        names << sheet.name;
    return names;
}

bool Document::write(int row, int column, const QVariant &value, const Format &)
{
    if (!isCellInSheet(row, column))
        return false;
    Sheet &sheet = d->current();
    if (!value.isValid()) {
        auto found = sheet.rows.find(row);
        if (found != sheet.rows.end()) {
            found->remove(column);
            if (found->isEmpty())
                sheet.rows.erase(found);
        }
        return true;
    }
    sheet.rows[row][column] = cellOf(value);
    return true;
}

bool Document::mergeCells(const CellRange &range, const Format &)
{
    if (!range.isValid())
        return false;
    if (range.firstRow() == range.lastRow() && range.firstColumn() == range.lastColumn())
        return false;
    Sheet &sheet = d->current();
    for (const CellRange &merged : qAsConst(sheet.merges)) {
        if (merged.intersects(range))
            return false;
    }
    sheet.merges.append(range);
    return true;
}

bool Document::saveAs(const QString &fileName) const
{
    d->error.clear();
    const QString shown = QDir::toNativeSeparators(fileName);
    // A spreadsheet program opens no workbook without a sheet.
    QVector<Sheet> sheets = d->sheets;
    if (sheets.isEmpty()) {
        Sheet empty;
        empty.name = validSheetName(QString(), QStringList(), 1);
        sheets.append(empty);
    }

    SharedStrings strings;
    QList<XlsxPart> sheetParts;
    for (int i = 0; i < sheets.size(); ++i)
        sheetParts << XlsxPart(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), worksheetXml(sheets.at(i), strings));
    QList<XlsxPart> parts;
    parts << XlsxPart(QStringLiteral("[Content_Types].xml"), contentTypesXml(sheets.size()))
          << XlsxPart(QStringLiteral("_rels/.rels"), packageRelsXml())
          << XlsxPart(QStringLiteral("xl/workbook.xml"), workbookXml(sheets))
          << XlsxPart(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelsXml(sheets.size()))
          << XlsxPart(QStringLiteral("xl/styles.xml"), stylesXml())
          << XlsxPart(QStringLiteral("xl/sharedStrings.xml"), strings.xml());
    parts += sheetParts;

    QByteArray archive;
    QString reason;
    if (!zipXlsxParts(parts, archive, reason)) {
        d->error = QStringLiteral("%1: %2").arg(shown, reason);
        return false;
    }
    if (fileName.isEmpty()) {
        d->error = QStringLiteral("no file name given");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        d->error = QStringLiteral("%1: %2").arg(shown, file.errorString());
        return false;
    }
    if (file.write(archive) != archive.size()) {
        d->error = QStringLiteral("%1: %2").arg(shown, file.errorString());
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        d->error = QStringLiteral("%1: %2").arg(shown, file.errorString());
        return false;
    }
    return true;
}

QString Document::errorString() const
{
    return d->error;
}

} // namespace QXlsx
