#include "core/securitycommands.h"

#include "core/broadcastsocket.h"
#include "core/buscommand.h"
#include "core/opcodes.h"
#include "core/busframe.h"
#include "core/climatecommands.h"
#include "core/globals.h"
#include "core/lightcommands.h"

void readSecurityMode(int subnet, int device, int area)
{
    sendBusCommand(subnet, device, Opcode::ReadSecurityMode, {area});
}

void setSecurityMode(int subnet, int device, int area, int mode)
{
    if (mode == 0)
        sendBusCommand(subnet, device, Opcode::SetSecurityPanic, {area, 0, 0x20, 0});
    else if (mode == 4)
        sendBusCommand(subnet, device, Opcode::SetSecurityPanic, {area, 4, 0, 0});
    else
        sendBusCommand(subnet, device, Opcode::ArmSecurity, {area, mode, 0, 0});
}

void readSensorStatus(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadSensorStatus, {});
}

void requestSecurityLogs(int subnet, int device, int page, int count)
{
    quint8 frame[BusFrame::kLongRequestSize];
    buildLongBusPacket(frame, g_broadcastSocket.sendBuffer(), quint8(g_subId.toInt()), quint8(g_devId.toInt()),
                       quint8(subnet), quint8(device), quint16(page), quint16(count));
    g_broadcastSocket.sendRaw(frame, sizeof frame);
}

void readAnalogInput(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAnalogInput, {});
}

void readVoqAnalogInput(int subnet, int device)
{
    readAnalogInput(subnet, device);
}

void readVoqTemperature(int subnet, int device)
{
    readTemperatureSensor(subnet, device);
}

void readVoqDryContact(int subnet, int device)
{
    readSensorStatus(subnet, device);
}

void readVoqRelayStatus(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadChannelStatus, {});
}

void readHealthSensor(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x14, 0x00});
}

void readWaterTemperature(int subnet, int device)
{
    readTemperatureSensor(subnet, device);
}

void readWaterTankLevel(int subnet, int device, int channel)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x60, channel});
}

void readWaterPumpStatus(int subnet, int device, int channel)
{
    readChannelStatus(subnet, device, channel);
}

void setWaterPump(int subnet, int device, int channel, int level)
{
    setChannelLevel(subnet, device, channel, level);
}

void readMeterReading(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadMeterReading, {});
}
