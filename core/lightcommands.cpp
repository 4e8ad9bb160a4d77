#include "core/lightcommands.h"

#include "core/buscommand.h"
#include "core/opcodes.h"

void readDeviceVersion(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadDeviceVersion, {});
}

void readChannelStatus(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::ReadChannelStatus, {channel});
}

void setChannelLevel(int subnet, int device, int channel, int level)
{
    sendBusCommand(subnet, device, Opcode::SetChannelLevel, {channel, level, 0, 0});
}

void readColorLight(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::ReadColorLight, {channel});
}

void setColorLight(int subnet, int device, int channel, int level1, int level2, int level3)
{
    sendBusCommand(subnet, device, Opcode::SetColorLight, {channel, level1, level2, 0, level3});
}

void callScene(int subnet, int device, int area, int scene)
{
    sendBusCommand(subnet, device, Opcode::CallScene, {area, scene});
}

void stepSceneLight(int subnet, int device, int channel, int up)
{
    sendBusCommand(subnet, device, Opcode::StepSceneLight, {channel, up != 0 ? 0x87 : 0x07});
}

void readLightSchedule(int subnet, int device, int page)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x22, 0xFF, page});
}

void writeLightSchedule(int subnet, int device, const quint8 *content, int n)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, content, n);
}
