#pragma once

// Whether a room has rows in each device table, one question per table, as
// the Home page's category tiles and the room page's tabs ask it. A failing
// query reads as none.

bool roomHasLights(int roomId);  // main rows only (rgb 0 or 1)
bool roomHasAirConditioners(int roomId);  // numbers 0 and 1
bool roomHasFloorHeatings(int roomId);  // numbers 2 and 3
// The room page's and the 3D view's AC and Floor Heat tabs split the numbers
// at 1 instead, so a stray number still gives its side a tab.
bool roomHasAirConditionerTab(int roomId);  // numbers at most 1
bool roomHasFloorHeatingTab(int roomId);  // numbers above 1
bool roomHasSecurityModule(int roomId);
bool roomHasSecuritySensors(int roomId);
bool roomHasEnergyMeters(int roomId);
bool roomHasMoods(int roomId);
bool roomHasWeatherStations(int roomId);
bool roomHasHealthSensors(int roomId);
bool roomHasWaterManagers(int roomId);
bool roomHasVoqPoints(int roomId);
