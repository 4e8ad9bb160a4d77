#pragma once

// The row of tbl_voq that the VOQ point form reads and writes.

#include <QString>

struct VoqPointRow
{
    int voqId = 0;
    int roomId = 0;
    int type = 0;  // VoqType
    QString remark;
    QString iconName;
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;
    QString unit;
    double measureLow = 0;
    double measureHigh = 0;
    double minValue = 0;
    double maxValue = 0;
    QString open;
    QString close;
};

// False, with `row` untouched, when the room has no point of that id.
bool readVoqPoint(int voqId, int roomId, VoqPointRow &row);
// Replaces the point's row of its room by this one; false, with the old row
// kept, when a step failed.
bool saveVoqPoint(const VoqPointRow &row);
