#pragma once

// What a device channel reports of its energy use: one entry of the device's
// energy channel table (entry i belongs to channel i + 1) and one consumption
// record of a channel, a day's or a month's reading.

#include <QtGlobal>

struct EnergyChannelEntry
{
    quint16 multiplier = 0;  // applied to every reading of the channel
    quint16 today = 0;       // the channel's reading for the current day
};

struct EnergyRecord
{
    quint8 number = 0;   // as sent; not used
    quint32 time = 0;    // seconds since 1970 UTC; its day or month is taken in local time
    quint16 reading = 0;
};
