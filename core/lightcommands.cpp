#include "core/lightcommands.h"

#include "core/buscommand.h"

void readDeviceVersion(int subnet, int device)
{
    sendBusCommand(subnet, device, 0xEFFD, {});
}

void readChannelStatus(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, 0x0033, {channel});
}

void setChannelLevel(int subnet, int device, int channel, int level)
{
    sendBusCommand(subnet, device, 0x0031, {channel, level, 0, 0});
}

void readColorLight(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, 0x2036, {channel});
}

void setColorLight(int subnet, int device, int channel, int level1, int level2, int level3)
{
    sendBusCommand(subnet, device, 0x2034, {channel, level1, level2, 0, level3});
}

void callScene(int subnet, int device, int area, int scene)
{
    sendBusCommand(subnet, device, 0x0002, {area, scene});
}

void stepSceneLight(int subnet, int device, int channel, int up)
{
    sendBusCommand(subnet, device, 0xF03C, {channel, up != 0 ? 0x87 : 0x07});
}

void readLightSchedule(int subnet, int device, int page)
{
    sendBusCommand(subnet, device, 0x2024, {0x22, 0xFF, page});
}

void writeLightSchedule(int subnet, int device, const quint8 *content, int n)
{
    sendBusCommand(subnet, device, 0x2024, content, n);
}
