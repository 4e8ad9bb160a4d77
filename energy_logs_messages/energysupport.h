#pragma once

// Whether a device can report its energy consumption: a device of that type
// (original_type of its row) with at least the firmware version listed for the
// type in tbl_energy_version. A type without a row never can.
bool isEnergySupported(int type, float version);
