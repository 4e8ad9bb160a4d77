/*
 * Each question is a fixed select with the room id bound to its one placeholder, and hasRows turns
 * it into a yes or no, so only the existence of a row counts. The functions keep nothing between
 * calls and can be asked in any order.
 */
#include "storage/roomdevicerows.h"

#include "storage/sqlvalues.h"

namespace {

// Expects exactly one placeholder in the text, for the room.
bool hasRows(const char *sql, int roomId)
{
    return dbHasRows(QString::fromLatin1(sql), {roomId});
}

} // namespace

bool roomHasLights(int roomId)
{
    return hasRows("select id from tbl_light where room_id = ? and (rgb = 0 or rgb = 1)", roomId);
}

bool roomHasAirConditioners(int roomId)
{
    return hasRows(
        "select id from tbl_air_conditioner where room_id = ? and (air_conditioner_no = 0 or air_conditioner_no = 1)",
        roomId);
}

bool roomHasFloorHeatings(int roomId)
{
    return hasRows(
        "select id from tbl_air_conditioner where room_id = ? and (air_conditioner_no = 2 or air_conditioner_no = 3)",
        roomId);
}

bool roomHasAirConditionerTab(int roomId)
{
    // A row numbered -1 gives this tab although roomHasAirConditioners ignores it. A null number
    // fails both this test and the one for the floor heating tab.
    return hasRows("select id from tbl_air_conditioner where room_id = ? and air_conditioner_no <= 1", roomId);
}

bool roomHasFloorHeatingTab(int roomId)
{
    // A row numbered 5 is found here but not by roomHasFloorHeatings.
    return hasRows("select id from tbl_air_conditioner where room_id = ? and air_conditioner_no > 1", roomId);
}

bool roomHasSecurityModule(int roomId)
{
    return hasRows("select id from tbl_security where room_id = ?", roomId);
}

bool roomHasSecuritySensors(int roomId)
{
    return hasRows("select id from tbl_sensor where room_id = ?", roomId);
}

bool roomHasEnergyMeters(int roomId)
{
    return hasRows("select id from tbl_power_meter where room_id = ?", roomId);
}

bool roomHasMoods(int roomId)
{
    return hasRows("select id from tbl_mood where room_id = ?", roomId);
}

bool roomHasWeatherStations(int roomId)
{
    return hasRows("select id from tbl_weather where room_id = ?", roomId);
}

bool roomHasHealthSensors(int roomId)
{
    return hasRows("select id from tbl_health_sensor where room_id = ?", roomId);
}

bool roomHasWaterManagers(int roomId)
{
    return hasRows("select id from tbl_water_manager where room_id = ?", roomId);
}

bool roomHasVoqPoints(int roomId)
{
    return hasRows("select id from tbl_voq where room_id = ?", roomId);
}
