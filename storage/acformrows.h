#pragma once

// The row of tbl_air_conditioner that the air-conditioner form reads and
// writes: what the user sets. What the device reported (state, set
// temperatures, unit, function, limits, room temperature, model and firmware)
// belongs to the device at the stored address and kind.

#include <QString>

struct AcFormRow
{
    int acNo = 0;  // air_conditioner_no, 0 or 1
    int roomId = 0;
    int type = 0;  // 0 panel, 1 IR
    QString remark;
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;
    int roomTemperatureType = 0;  // 1: the room temperature is hidden
};

// False, with `row` untouched, when the room has no unit of that number.
bool readAcForm(int acNo, int roomId, AcFormRow &row);
// Inserts the unit with every reported column at its reset value, or updates
// its row: with the same kind, subnet, device and channel the reported columns
// stay, otherwise they are reset too. False, with the old row kept, when a
// step failed or the row went away since it was read.
bool saveAcForm(const AcFormRow &row, bool existing);
