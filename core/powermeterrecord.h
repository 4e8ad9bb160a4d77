#pragma once

// One energy meter as its room's tbl_power_meter row describes it, passed by
// value to the tile. Types 0 and 2 start with no tariff: the meter's replies
// fill ladder, degree, electricity_rental and price_unit in the tile's copy.

enum PowerMeterType {
    PowerMeterOrvo = 0,        // reports its tariff, phase devices and clock
    PowerMeterDevices = 1,     // one or three metering devices, one per phase
    PowerMeterThreePhase = 2,  // one channel of a three-phase meter
};

struct PowerMeterRecord
{
    int type = 0;
    int subnet_id = 0;  // type 1: the first device
    int device_id = 0;
    int channel = 0;  // from 1, type 2 only
    int subnet_ids[3] = {};  // the phase devices
    int device_ids[3] = {};
    float ladder[4] = {};  // tier prices of the current season, per kWh
    int degree[3] = {};    // tier thresholds of the current season, kWh
    float electricity_rental = 0;  // fixed charge of every month
    int room_id = 0;
    char price_unit[128] = {};  // zero-terminated UTF-8
};
