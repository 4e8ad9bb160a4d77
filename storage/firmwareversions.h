#pragma once

// Per device type, the lowest firmware version that offers device schedules
// (per kind) and energy consumption figures. The rows are product data kept in
// firmwareversions.csv and written into every project database by the seedings.

#include <QList>
#include <QString>

// The kinds of schedule in tbl_schedule_version.
enum ScheduleKind { LightSchedule = 0, AirConditionerSchedule = 1, FloorHeatingSchedule = 2 };

struct FirmwareMinimum
{
    bool energy = false;   // tbl_energy_version, else tbl_schedule_version
    int scheduleKind = 0;  // ScheduleKind; unused for energy rows
    int type = 0;          // device type code as the device reports it
    QString model;
    QString version;       // "1.00"
};

// The rows of the data file in file order; a malformed line is skipped and logged.
QList<FirmwareMinimum> firmwareMinimums();

void seedScheduleVersions();
void seedEnergyVersions();

// True when a device of that type and firmware version (as parseFirmwareVersion
// reads it) offers the feature. A type without a row never does. The comparison
// is numeric, in 32-bit float precision on both sides.
bool scheduleVersionSupported(int scheduleKind, int deviceType, float version);
bool energyVersionSupported(int deviceType, float version);

// The schedule gates of the three kinds: the device's type (original_type of
// its row) and its version as parseFirmwareVersion reads the row's text.
bool isACScheduleSupported(int type, float version);
bool isFloorHeatScheduleSupported(int type, float version);
bool isLightScheduleSupported(int type, float version);
