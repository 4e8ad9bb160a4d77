#pragma once

// The number to give a new row: the smallest one, from the kind's start
// value, that no counted row uses yet, so numbers freed by deletions come
// back. They only read; two calls without a save between give the same number.

int nextRegionId();
int nextFloorId();
int nextRoomId();
// Counts only a light's main row (rgb 0 or 1); further channels share its number.
int nextLightId();
// A room's air conditioners are numbered 0 and 1, its floor heatings 2 and 3.
int nextAcNo(int roomId);
int nextFloorHeatNo(int roomId);
int nextHealthSensorId();
int nextVoqId();
int nextPanelId();
int nextSensorId();
int nextWaterManagerId();
int nextMessageId();
int nextMoodId();
