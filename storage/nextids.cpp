/*
 * Finds the number for a new row by collecting the numbers in use and counting up from a start
 * value to the first gap. The public functions differ only in table, column, filter and start
 * value. Nothing is reserved, so the caller has to store its row before asking for the next
 * number.
 */
#include "storage/nextids.h"

#include "storage/sqlvalues.h"

#include <QSet>

namespace {

// With 1, 2 and 4 in use and a start of 1, the candidate passes 1 and 2 and stops at 3. Duplicates
// merge in the set, and numbers below start have no effect.
int smallestFree(const QString &sql, const QVariantList &values, const QString &column, int start)
{
    QStringList taken;
    dbColumnInts(sql, values, column, taken);
    QSet<int> used;
    for (const QString &number : taken)
        used.insert(number.toInt());
    int candidate = start;
    while (used.contains(candidate))
        ++candidate;
    return candidate;
}

int smallestFreeInTable(const char *table, const char *column)
{
    // Both names are fixed here; no outside text reaches the statement.
    const QString name = QLatin1String(column);
    // %1 is filled in twice, giving for example "select region_id from tbl_region order by
    // region_id".
    return smallestFree(QStringLiteral("select %1 from %2 order by %1").arg(name, QLatin1String(table)), {}, name,
                        1);
}

} // namespace

int nextRegionId()
{
    return smallestFreeInTable("tbl_region", "region_id");
}

int nextFloorId()
{
    return smallestFreeInTable("tbl_floor", "floor_id");
}

int nextRoomId()
{
    return smallestFreeInTable("tbl_room", "room_id");
}

int nextLightId()
{
    return smallestFree(QStringLiteral("select light_id from tbl_light where rgb = 0 or rgb = 1 order by light_id"),
                        {}, QStringLiteral("light_id"), 1);
}

// With 0 and 1 both taken the result is 2, which is no air conditioner number, so a caller can
// tell from it that the room is full.
int nextAcNo(int roomId)
{
    return smallestFree(QStringLiteral("select air_conditioner_no from tbl_air_conditioner where room_id = ? "
                                       "and air_conditioner_no <= 1 order by air_conditioner_no"),
                        {roomId}, QStringLiteral("air_conditioner_no"), 0);
}

// Likewise gives 4 when 2 and 3 are both taken.
int nextFloorHeatNo(int roomId)
{
    return smallestFree(QStringLiteral("select air_conditioner_no from tbl_air_conditioner where room_id = ? "
                                       "and air_conditioner_no > 1 order by air_conditioner_no"),
                        {roomId}, QStringLiteral("air_conditioner_no"), 2);
}

int nextHealthSensorId()
{
    return smallestFreeInTable("tbl_health_sensor", "health_sensor_id");
}

int nextVoqId()
{
    return smallestFreeInTable("tbl_voq", "voq_id");
}

int nextPanelId()
{
    return smallestFreeInTable("tbl_panel", "panel_id");
}

int nextSensorId()
{
    return smallestFreeInTable("tbl_sensor", "sensor_id");
}

int nextWaterManagerId()
{
    return smallestFreeInTable("tbl_water_manager", "water_manager_id");
}

int nextMessageId()
{
    return smallestFreeInTable("tbl_message", "message_id");
}

int nextMoodId()
{
    return smallestFreeInTable("tbl_mood", "mood_id");
}
