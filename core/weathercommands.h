#pragma once

// Command senders of the weather station, and the decoders of its replies. A
// record of type 1 is read through the cloud server: the request, addressed to
// the record's server subnet and device, goes out wrapped in a relay frame by
// UDP to port 6000 of server_ip.

#include "core/weatherrecord.h"

#include <QtGlobal>

#include <optional>

struct BusReply;

void readWeatherData(const WeatherRecord &record);
void readWeatherWindUnit(const WeatherRecord &record);

// What the station measures, as its data reply carries it.
struct WeatherReadings
{
    int windBits = 0;         // one bit per direction, bit 0 north, clockwise
    float temperature = 0;    // degrees Celsius
    int humidity = 0;         // percent
    float windSpeed = 0;      // in the station's unit
    int rainLevel = 0;        // millimetres
    int uvIndex = 0;
};

// The wind-speed unit reply, 0x2021 [0x10, 0xF8, unit]: the unit byte
// (3 miles per hour, any other kilometres per hour).
std::optional<int> decodeWeatherUnitReply(const BusReply &reply);
// The data reply, 0x2021 [0x04, 0x00, 0xF8, ...]. A reading whose bytes lie
// beyond the packet's content reads as 0.
std::optional<WeatherReadings> decodeWeatherDataReply(const BusReply &reply);

// The cloud server's answer to a relay frame: CC CC, length, 0x00 0xB3, the
// gateway id, the relay result at byte 15 and, for result 0, the device's
// packet from byte 16 up to the frame's own CRC.
struct RelayReply
{
    int result = 0;
    const quint8 *packet = nullptr;  // points into the frame read
    qint64 packetSize = 0;
};

// Nothing for anything else, a frame of fewer than 19 bytes included.
std::optional<RelayReply> readRelayReply(const quint8 *frame, qint64 length);
