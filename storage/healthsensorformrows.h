#pragma once

// The health sensor form's row of tbl_health_sensor. A save is one
// transaction: false, with the table unchanged, when a step failed.

#include "core/healthsensorform.h"

// False when the room has no sensor of that id.
bool readHealthSensorForm(int roomId, int healthSensorId, HealthSensorForm &form);
bool insertHealthSensorForm(const HealthSensorForm &form);
// False also when the row is gone.
bool updateHealthSensorForm(const HealthSensorForm &form);
