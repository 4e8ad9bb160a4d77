#pragma once

namespace QXlsx {

// The look of a cell. Only the default look is written: every cell takes the
// workbook's one plain style.
class Format
{
public:
    Format() = default;
};

} // namespace QXlsx
