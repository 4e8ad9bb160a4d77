#pragma once

#include <QString>

// One bus address of a water manager's group; 0, 0, 0 when the group is unused.
struct WaterAddress
{
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;
};

// Everything the water manager form edits of a tbl_water_manager row.
struct WaterManagerForm
{
    int waterManagerId = 0;
    int roomId = 0;
    QString name;
    WaterAddress meter;
    WaterAddress temperature;
    WaterAddress tank;
    WaterAddress pump;
    int tankType = 0;  // 0 voltage (0..10 V), 1 current (4..20 mA)
    QString tankUnit = QStringLiteral("L");
    double minCapacity = 0;
    double maxCapacity = 1000;
    double minValue = 0;
    double maxValue = 10;
    // On reading: whether the row holds tank settings at all (written rows do).
    bool hasTankSettings = false;
};
