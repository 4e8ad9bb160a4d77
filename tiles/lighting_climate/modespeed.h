#pragma once

// The codes of air-conditioner modes and fan speeds, used unchanged in
// AirConditionerRecord, tbl_air_conditioner and on the bus.
enum AcMode : int {
    AcModeCool = 0,
    AcModeHeat = 1,
    AcModeFan = 2,
    AcModeAuto = 3,
    AcModeDry = 4,
};

enum FanSpeed : int {
    FanSpeedAuto = 0,
    FanSpeedHigh = 1,
    FanSpeedMedium = 2,
    FanSpeedLow = 3,
};

// What a mode-and-speed control shows: any kind but the fan speed is a mode.
enum ModeSpeedKind : int {
    ModeSpeedKindMode = 0,
    ModeSpeedKindFanSpeed = 1,
};
