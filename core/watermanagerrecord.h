#pragma once

// One water manager as its tbl_water_manager row describes it, passed by value
// to the tile and its tank graphic: up to four bus devices (water meter,
// temperature sensor, tank level input, pump output). A device whose address
// holds a 0 is not set up and is never asked.

struct WaterManagerRecord
{
    int water_manager_id = 0;
    int room_id = 0;
    int water_meter_subnet_id = 0;
    int water_meter_device_id = 0;
    int water_meter_channel = 0;
    int water_temp_subnet_id = 0;
    int water_temp_device_id = 0;
    int water_temp_channel = 0;
    int water_tank_subnet_id = 0;
    int water_tank_device_id = 0;
    int water_tank_channel = 0;
    int water_tank_type = 0;  // 0 voltage (0..10 V), else current (4..20 mA)
    int water_pump_subnet_id = 0;
    int water_pump_device_id = 0;
    int water_pump_channel = 0;
    double water_tank_min_capacity = 0;  // volume shown for an empty tank
    double water_tank_max_capacity = 0;  // volume shown for a full tank
    double water_tank_max_value = 0;     // sensor signal at a full tank (V or mA)
    double water_tank_min_value = 0;     // sensor signal at an empty tank
    char water_tank_unit[128] = {};      // zero-terminated UTF-8
    char water_manager_remark[128] = {};
};
