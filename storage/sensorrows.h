#pragma once

// The rows of tbl_weather, tbl_health_sensor and tbl_voq as the records their
// tiles are made from. Texts too long for a record's fixed fields are cut at a
// whole character. A failing query gives no record.

#include "core/healthsensorrecord.h"
#include "core/voqrecord.h"
#include "core/weatherrecord.h"

#include <QList>

// The room's weather stations in row order (a room shows only the first).
QList<WeatherRecord> roomWeatherStations(int roomId);
// The room's health sensors by health_sensor_id.
QList<HealthSensorRecord> roomHealthSensors(int roomId);
// The room's VOQ points by voq_id.
QList<VoqRecord> roomVoqPoints(int roomId);
