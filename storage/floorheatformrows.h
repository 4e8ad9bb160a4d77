#pragma once

// The floor heating form's row of tbl_air_conditioner (numbers 2 and 3 of a
// room). A save is one transaction: false, with the table unchanged, when a
// step failed.

#include "core/floorheatform.h"

// False when the room has no row of that number.
bool readFloorHeatForm(int roomId, int number, FloorHeatForm &form);
// A new row with its state columns at 0 or empty.
bool insertFloorHeatForm(const FloorHeatForm &form);
// Updates the row of the form's room and number. While its address and kind
// stay, the row keeps what the tile learnt from the device (state,
// temperatures, unit, function, limits, model, version); a new address or kind
// resets those to 0 or empty. False when the row is gone.
bool updateFloorHeatForm(const FloorHeatForm &form);
