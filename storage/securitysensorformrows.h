#pragma once

// The security sensor form's row of tbl_sensor. A save is one transaction:
// false, with the table unchanged, when a step failed.

#include "core/securitysensorform.h"

// False when the room has no sensor of that id.
bool readSecuritySensorForm(int roomId, int sensorId, SecuritySensorForm &form);
bool insertSecuritySensorForm(const SecuritySensorForm &form);
// False also when the row is gone.
bool updateSecuritySensorForm(const SecuritySensorForm &form);
