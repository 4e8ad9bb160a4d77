/*
 * Orders, checks and prints a rectangle of cells; the constructor sorts the corners, so first
 * never exceeds last, and the overlap test relies on that.
 */
#include "xlsx/xlsxcellrange.h"

#include "xlsx/xlsxtext.h"

#include <algorithm>

namespace QXlsx {

CellRange::CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
    : m_firstRow(std::min(firstRow, lastRow))
    , m_firstColumn(std::min(firstColumn, lastColumn))
    , m_lastRow(std::max(firstRow, lastRow))
    , m_lastColumn(std::max(firstColumn, lastColumn))
{
}

bool CellRange::isValid() const
{
    return isCellInSheet(m_firstRow, m_firstColumn) && isCellInSheet(m_lastRow, m_lastColumn);
}

bool CellRange::intersects(const CellRange &other) const
{
    // Both the row spans and the column spans must meet, ends included: A1:B2 and B2:C3 share B2
    // and intersect.
    return m_firstRow <= other.m_lastRow && other.m_firstRow <= m_lastRow && m_firstColumn <= other.m_lastColumn
           && other.m_firstColumn <= m_lastColumn;
}

QString CellRange::toString() const
{
    if (!isValid())
        return QString();
    return cellReference(m_firstRow, m_firstColumn) + QLatin1Char(':') + cellReference(m_lastRow, m_lastColumn);
}

} // namespace QXlsx
