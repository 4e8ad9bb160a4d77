#pragma once

namespace QXlsx {

// The kinds of sheet a workbook can hold; only worksheets are written.
class AbstractSheet
{
public:
    enum SheetType {
        ST_WorkSheet,
    };
};

} // namespace QXlsx
