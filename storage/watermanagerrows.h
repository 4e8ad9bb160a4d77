#pragma once

#include "core/watermanagerrecord.h"

#include <QList>

// The room's water managers from tbl_water_manager, by water_manager_id.
QList<WaterManagerRecord> roomWaterManagers(int roomId);
