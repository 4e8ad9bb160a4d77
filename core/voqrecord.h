#pragma once

#include <QtGlobal>

// The kinds of VOQ point (voq_type).
enum VoqType {
    VoqVoltageInput = 0,   // 0-10 V
    VoqCurrentInput = 1,   // 4-20 mA
    VoqTemperature = 2,
    VoqDryContact = 3,
    VoqRelayOutput = 4,
    VoqLevelOutput = 5,
};

// One row of tbl_voq, passed by value. Texts are NUL-terminated UTF-8 of at
// most 127 bytes.
struct VoqRecord
{
    qint32 voq_id = 0;
    qint32 voq_type = 0;  // VoqType
    qint32 subnet_id = 0;
    qint32 device_id = 0;
    qint32 channel = 0;   // from 1
    qint32 room_id = 0;
    double measure_low = 0;   // shown at the bottom of the electrical range (kinds 0 and 1)
    double measure_high = 0;  // shown at its top
    double min_value = 0;     // electrical bottom: volts (kind 0) or milliamperes (kind 1)
    double max_value = 0;     // electrical top
    char voq_remark[128] = {};
    char icon_name[128] = {};
    char unit[128] = {};
    char open[128] = {};   // dry contact whose state byte is not 0
    char close[128] = {};  // dry contact whose state byte is 0
};
