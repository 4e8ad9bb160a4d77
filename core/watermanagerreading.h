#pragma once

// The replies of a water manager's devices, read for one part of it: the
// tank's analogue input, the water temperature and the water meter's monthly
// readings. Each decoder takes a reply only in its own form and for the
// part's channel; any other packet gives nothing (the caller checks the
// source). The pump is read and switched as an output channel (lightcommands.h),
// the meter's clock as a meter's (meterhistory.h).

#include "core/watermanager.h"

#include <QVector>

#include <optional>

struct BusReply;

// The raw reading of `channel` in 0xEF01 [N, N one-byte readings]: tenths of a
// volt or fifths of a milliampere. None for a channel above N.
std::optional<int> decodeWaterTankReply(const BusReply &reply, int channel);

// The temperature of `channel` in 0xE3E8 [0, one signed byte per sensor
// channel], degrees Celsius. None for another first byte or a channel beyond
// the content.
std::optional<int> decodeWaterTemperatureReply(const BusReply &reply, int channel);

// What the meter's status byte says of its history reply.
enum class WaterMeterStatus {
    Success,        // 0xF8
    Offline,        // 0xF6, 0xF7: the readings that follow still count
    TimeError,      // 0xF4
    NotConfigured,  // any other: the meter answered but has no configuration
};

struct WaterHistory
{
    WaterMeterStatus status = WaterMeterStatus::Success;
    // As decodeWaterHistory reads them; empty unless Success or Offline.
    WaterMeterReading current;
    bool currentValid = false;
    QVector<WaterMeterReading> stored;
};

// The history reply 0x2025 [0x60, channel, status, 14 entries] for `channel`.
std::optional<WaterHistory> decodeWaterHistoryReply(const BusReply &reply, int channel);
