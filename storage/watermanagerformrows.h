#pragma once

// The water manager form's row of tbl_water_manager. A save is one
// transaction: false, with the table unchanged, when a step failed.

#include "core/watermanagerform.h"

// False when the room has no water manager of that id. The tank settings are
// read whether or not the tank has an address; hasTankSettings says whether
// the row holds any.
bool readWaterManagerForm(int roomId, int waterManagerId, WaterManagerForm &form);
bool insertWaterManagerForm(const WaterManagerForm &form);
// False also when the row is gone.
bool updateWaterManagerForm(const WaterManagerForm &form);
