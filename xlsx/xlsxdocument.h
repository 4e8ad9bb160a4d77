#pragma once

#include "xlsx/xlsxabstractsheet.h"
#include "xlsx/xlsxcellrange.h"
#include "xlsx/xlsxformat.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace QXlsx {

// An xlsx workbook. Cells are written to the current sheet, the one added last (a
// first write without a sheet adds "Sheet1"). Rows and columns count from 1. A
// sheet is written from top to bottom and holds only its last few rows in memory:
// the ones above are already compressed into a temporary file and can no longer
// be written (see XlsxWorksheet).
//
// Texts are always string cells, never formulas, whatever they begin with;
// integers, floating-point numbers and booleans are numbers and booleans;
// other values are written as their text.
class Document
{
public:
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Adds a sheet and makes it current. The name is made valid and unique
    // (see validSheetName); the name given is the one asked for, not
    // necessarily the one written.
    bool addSheet(const QString &name = QString(), AbstractSheet::SheetType type = AbstractSheet::ST_WorkSheet);
    // The sheets' names as they will be written, in order.
    QStringList sheetNames() const;

    // Sets one cell; an invalid QVariant clears it. False outside the sheet, for a
    // row already written out (the workbook stays as it was), or when the rows
    // written out could not be kept (saveAs then fails and says why).
    bool write(int row, int column, const QVariant &value, const Format &format = Format());
    // Merges a range of at least two cells. False for one cell, a range outside
    // the sheet, or one that overlaps an earlier merge of the same sheet.
    bool mergeCells(const CellRange &range, const Format &format = Format());

    // Writes the workbook to the file, replacing it only once the whole file is
    // written and flushed: a failed save, a full disk included, leaves an existing
    // file as it was. It changes no permission itself: a read-only file stays
    // unwritten where the system refuses. False with errorString() on failure.
    // `keepGoing`, when given, is asked before each write: once it says no the
    // save stops there, as a failed one, and leaves no temporary file.
    bool saveAs(const QString &fileName, const std::function<bool()> &keepGoing = {}) const;
    // Why the last save failed, naming the file.
    QString errorString() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace QXlsx
