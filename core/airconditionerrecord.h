#pragma once

#include <QtGlobal>

#include <cstdio>
#include <initializer_list>

// One air conditioner (air_conditioner_no 0 or 1) or floor heating (2 or 3) of
// a room, passed and stored by value. Texts are NUL-terminated UTF-8.
struct AirConditionerRecord
{
    qint32 temperature_unit = 0;  // 0 (or less) Celsius, above 0 Fahrenheit
    // Supported fan speeds and modes (non-zero), from the device's function reply.
    qint32 fan_auto = 0;
    qint32 fan_high = 0;
    qint32 fan_medium = 0;
    qint32 fan_low = 0;
    qint32 mode_cool = 0;
    qint32 mode_heat = 0;
    qint32 mode_fan = 0;
    qint32 mode_auto = 0;
    qint32 mode_dry = 0;
    qint32 status = 0;  // power: above 0 on
    qint32 mode = 0;    // 0 cool, 1 heat, 2 fan, 3 auto, 4 dry
    qint32 speed = 0;   // 0 auto, 1 high, 2 medium, 3 low
    qint32 current_temperature = 0;  // set temperature of a floor heating
    qint32 current_cool_temperature = 0;
    qint32 current_heat_temperature = 0;
    qint32 current_auto_temperature = 0;
    qint32 current_dry_temperature = 0;
    qint32 air_conditioner_type = 0;  // 0 bus air-conditioner commands, 1 universal switches
    qint32 original_type = 0;         // device model type from the version reply
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    qint32 channel = 0;  // from 1
    qint32 air_conditioner_no = 0;
    qint32 room_temperature = 0;
    qint32 room_temperature_type = 0;  // above 0: room temperature hidden
    qint32 room_id = 0;
    char remark[128] = {};
    char function[128] = {};    // "%d_%d_%d_%d_%d_%d_%d_%d" (AC) or "%d" (floor heating)
    char high_limit[128] = {};  // "%d_%d_%d" cool, heat, auto (AC) or "%d" (floor heating)
    char low_limit[128] = {};
    char version[128] = {};
};

// Numbers 0 and 1 are a room's air conditioners, 2 and 3 its floor heatings.
inline bool isFloorHeating(const AirConditionerRecord &record)
{
    return record.air_conditioner_no == 2 || record.air_conditioner_no == 3;
}

inline bool isAirConditioner(const AirConditionerRecord &record)
{
    return record.air_conditioner_no == 0 || record.air_conditioner_no == 1;
}

// What a record read from its row gets where the row says nothing: empty
// capability and limit texts take the defaults of the device's kind, and an
// air conditioner driven through universal switches (type 1), whose state
// lives only in its row, gets 26 for a set temperature outside 17..30.
inline void completeAirConditionerRecord(AirConditionerRecord &record)
{
    const auto fillIfEmpty = [](char (&field)[128], const char *text) {
        if (field[0] == '\0')
            std::snprintf(field, sizeof field, "%s", text);
    };
    if (isAirConditioner(record)) {
        fillIfEmpty(record.function, "0_0_0_0_0_0_0_0");
        if (record.air_conditioner_type == 1) {
            for (qint32 *temperature : {&record.current_cool_temperature, &record.current_heat_temperature,
                                        &record.current_auto_temperature, &record.current_dry_temperature}) {
                if (*temperature < 17 || *temperature > 30)
                    *temperature = 26;
            }
            fillIfEmpty(record.high_limit, "30_30_30");
            fillIfEmpty(record.low_limit, "17_17_17");
        } else {
            fillIfEmpty(record.high_limit, "60_60_60");
            fillIfEmpty(record.low_limit, "0_0_0");
        }
    } else if (isFloorHeating(record)) {
        fillIfEmpty(record.function, "0");
        fillIfEmpty(record.high_limit, "60");
        fillIfEmpty(record.low_limit, "0");
    }
}
