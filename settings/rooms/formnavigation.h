#pragma once

// Where a device form goes once it has saved: back to its room's editor,
// whose first tab lists the device.

void returnToRoomEditor(int roomId);
