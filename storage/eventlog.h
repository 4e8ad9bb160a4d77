#pragma once

#include <QString>

// Files one sentence of a device under its room's "region-floor-room"
// address, unless the device's newest sentence of that log type says the
// same. Writes nothing for a room whose room, floor or region row is missing.
// Log type 0 is "device status", 1 "device alert".
void writeEventLog(const QString &device, const QString &event, int roomId, int logType);
