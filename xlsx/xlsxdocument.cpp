/*
 * Builds a workbook sheet by sheet and saves it as a zip package of XML parts. Cells and merges go
 * to the last sheet, and adding another closes it. Saving writes the fixed parts first and then
 * lets each sheet add its own entry, all into a QSaveFile that is committed only when everything
 * succeeded. A sheet's part name and relationship id both come from its position, counted from 1,
 * so the functions that make the parts must keep the same order.
 */
#include "xlsx/xlsxdocument.h"

#include "xlsx/xlsxdevice.h"
#include "xlsx/xlsxtext.h"
#include "xlsx/xlsxworksheet.h"
#include "xlsx/xlsxzipwriter.h"

#include <QDir>
#include <QSaveFile>

#include <vector>

namespace QXlsx {

namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// Names the type of each part. The sheet paths must match the entry names used in Data::write():
// two sheets give sheet1.xml and sheet2.xml.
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
                          "</Types>");
    return xml.toUtf8();
}

QByteArray packageRelsXml()
{
    // The entry point of the package: a reader follows this relationship from the root to find the
    // workbook, so the target must be the workbook's entry name.
    return (QLatin1String(kXmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kPackageRelNs))
            + QStringLiteral("<Relationship Id=\"rId1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                             "Target=\"xl/workbook.xml\"/></Relationships>"))
        .toUtf8();
}

// Lists the sheets in tab order. The second name gets sheetId 2 and rId2, which workbookRelsXml()
// resolves to sheet2.xml.
QByteArray workbookXml(const QStringList &names)
{
    QString xml = QLatin1String(kXmlHead);
    xml += QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>")
               .arg(QLatin1String(kMainNs), QLatin1String(kRelNs));
    // One arg() for all: a name holding "%1" must stay a name.
    for (int i = 0; i < names.size(); ++i)
        xml += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                   .arg(xmlEscaped(names.at(i)), QString::number(i + 1));
    xml += QStringLiteral("</sheets></workbook>");
    return xml.toUtf8();
}

// Resolves the ids used in the workbook part. Targets are relative to that part's folder, xl/, and
// so leave the folder out.
QByteArray workbookRelsXml(int sheetCount)
{
    QString xml = QLatin1String(kXmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kPackageRelNs));
    for (int i = 1; i <= sheetCount; ++i)
        xml += QStringLiteral("<Relationship Id=\"rId%1\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                              "Target=\"worksheets/sheet%1.xml\"/>")
                   .arg(i);
    // The styles take the id after the last sheet's, which keeps each sheet's id equal to its
    // number: with three sheets they are rId4.
    xml += QStringLiteral("<Relationship Id=\"rId%1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                          "Target=\"styles.xml\"/>")
               .arg(sheetCount + 1);
    xml += QStringLiteral("</Relationships>");
    return xml.toUtf8();
}

// One font, the two fills every reader expects, one border and one plain cell look.
QByteArray stylesXml()
{
    // The entries refer to each other by index, and cells without a style of their own take cell
    // look 0. A new font, fill or look therefore goes after the present ones, with its count
    // raised.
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

} // namespace

struct Document::Data {
    std::vector<std::unique_ptr<XlsxWorksheet>> sheets;
    QString error;

    // The last sheet, made on first need, so a merge before any cell also creates one. The empty
    // name becomes "Sheet1".
    XlsxWorksheet &current()
    {
        if (sheets.empty())
            addSheet(QString());
        return *sheets.back();
    }

    void addSheet(const QString &wanted)
    {
        // Compared with the names as they were made valid, not as asked for: a second "Log"
        // becomes "Log (2)".
        QStringList taken;
        for (const auto &sheet : sheets)
            taken << sheet->name();
        // Only the newest sheet takes cells: the one before may go out whole.
        if (!sheets.empty())
            sheets.back()->close();
        // The position serves only when no usable name is left: a third sheet without a name
        // becomes "Sheet3".
        sheets.emplace_back(new XlsxWorksheet(validSheetName(wanted, taken, int(sheets.size()) + 1)));
    }

    bool write(QIODevice *device, const std::function<bool()> &keepGoing)
    {
        // A spreadsheet program opens no workbook without a sheet.
        XlsxWorksheet empty(validSheetName(QString(), QStringList(), 1));
        // Plain pointers, since the sheets stay owned by the document and the stand-by sheet lives
        // on the stack until the save ends. That sheet is not added to the document, so
        // sheetNames() stays empty after such a save.
        std::vector<XlsxWorksheet *> all;
        QStringList names;
        for (const auto &sheet : sheets)
            all.push_back(sheet.get());
        if (all.empty())
            all.push_back(&empty);
        for (XlsxWorksheet *sheet : all)
            names << sheet->name();
        const int count = int(all.size());

        XlsxZipWriter zip(device);
        zip.setKeepGoing(keepGoing);
        // Stops at the first entry that fails, and the loop over the sheets is then skipped as
        // well.
        bool ok = zip.addEntry(QStringLiteral("[Content_Types].xml"), contentTypesXml(count))
                  && zip.addEntry(QStringLiteral("_rels/.rels"), packageRelsXml())
                  && zip.addEntry(QStringLiteral("xl/workbook.xml"), workbookXml(names))
                  && zip.addEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelsXml(count))
                  && zip.addEntry(QStringLiteral("xl/styles.xml"), stylesXml());
        for (int i = 0; ok && i < count; ++i) {
            ok = all[i]->addTo(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
            // The sheet's own reason, such as trouble with its temporary file, goes first. When
            // the sheet has none, the failure lies with the archive and its error is taken below.
            if (!all[i]->errorString().isEmpty())
                error = all[i]->errorString();
        }
        // The archive is finished only when every entry went in; otherwise the unfinished file is
        // dropped by saveAs().
        ok = ok && zip.finish();
        if (!ok && error.isEmpty())
            error = zip.errorString();
        return ok;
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
    for (const auto &sheet : d->sheets)
        names << sheet->name();
    return names;
}

bool Document::write(int row, int column, const QVariant &value, const Format &)
{
    // Checked before current(), so a cell outside the sheet does not create a sheet as a side
    // effect.
    if (!isCellInSheet(row, column))
        return false;
    return d->current().write(row, column, value);
}

bool Document::mergeCells(const CellRange &range, const Format &)
{
    if (!range.isValid())
        return false;
    // A merge of one cell, such as B2:B2, joins nothing and is refused, also before a sheet could
    // be created.
    if (range.firstRow() == range.lastRow() && range.firstColumn() == range.lastColumn())
        return false;
    return d->current().merge(range);
}

bool Document::saveAs(const QString &fileName, const std::function<bool()> &keepGoing) const
{
    // Being const protects only the pointer, so the error can still be recorded. Each save starts
    // without the error of the one before. The last sheet stays open, so more cells may follow and
    // the workbook may be saved again.
    d->error.clear();
    if (fileName.isEmpty()) {
        d->error = QStringLiteral("no file name given");
        return false;
    }
    const QString shown = QDir::toNativeSeparators(fileName);
    // QSaveFile writes to a temporary file, and the target keeps its old content until commit().
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        d->error = QStringLiteral("%1: %2").arg(shown, file.errorString());
        return false;
    }
    // Every write and the last flush are checked before the old file is replaced:
    // commit() alone reports success when its own final flush fails (a full disk).
    if (!d->write(&file, keepGoing) || !flushFile(&file, d->error)) {
        // The reason comes from a sheet, the archive or the flush, none of which knows the target,
        // so its name is put in front here.
        d->error = QStringLiteral("%1: %2").arg(shown, d->error);
        // Drops the temporary file; the target has not been touched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        // commit() cleans up after a failure: the system's error number no longer tells.
        d->error = QStringLiteral("%1: %2").arg(shown, deviceFailure(&file, 0));
        return false;
    }
    return true;
}

QString Document::errorString() const
{
    return d->error;
}

} // namespace QXlsx
