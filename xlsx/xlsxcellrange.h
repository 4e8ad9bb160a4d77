#pragma once

#include <QString>

namespace QXlsx {

// A rectangle of cells, rows and columns counted from 1, given as any two
// opposite corners.
class CellRange
{
public:
    CellRange() = default;
    CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn);

    int firstRow() const { return m_firstRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }

    // Inside the sheet's limits; a default range is not.
    bool isValid() const;
    bool intersects(const CellRange &other) const;
    // "A1:C1"; empty when not valid.
    QString toString() const;

private:
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

} // namespace QXlsx
