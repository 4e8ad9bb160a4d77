#pragma once

#include "xlsx/xlsxcellrange.h"

#include <QString>
#include <QVariant>

#include <memory>

class XlsxZipWriter;

// One worksheet, written out as it fills. Rows are held in memory while later
// writes may still change them; once more rows follow, the first ones are deflated
// into a temporary file, so a long sheet written from top to bottom holds only a
// few rows. A row written out is final: a later write to it, or to any row above
// it, is refused and leaves the sheet as it was.
class XlsxWorksheet
{
public:
    // Rows held before the first of them is written out.
    static constexpr int kHeldRows = 64;

    explicit XlsxWorksheet(const QString &name);
    ~XlsxWorksheet();
    XlsxWorksheet(const XlsxWorksheet &) = delete;
    XlsxWorksheet &operator=(const XlsxWorksheet &) = delete;

    QString name() const;
    // Sets one cell of the sheet's range; an invalid value clears it. False for a
    // row already written out or a closed sheet, and when the rows written out
    // could not be kept (see errorString).
    bool write(int row, int column, const QVariant &value);
    // Merges a valid range; false when it overlaps an earlier merge or the sheet
    // is closed.
    bool merge(const QXlsx::CellRange &range);
    // Nothing more is expected: the rows still held follow the others out.
    bool close();
    // Adds the sheet to the archive as the entry of that name.
    bool addTo(XlsxZipWriter &zip, const QString &entryName);

    // Rows in memory now.
    int heldRows() const;
    // Why the sheet cannot be written; empty while it can.
    QString errorString() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
