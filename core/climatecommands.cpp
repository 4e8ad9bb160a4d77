#include "core/climatecommands.h"

#include "core/buscommand.h"
#include "core/opcodes.h"

namespace {

enum AcMode { Cool = 0, Heat = 1, Fan = 2, Auto = 3, Dry = 4 };

// Switch numbers of AC index 0; index 1 adds 100 (in 8 bits); 0 when outside the table.
int universalSwitch(int acIndex, int switchForIndex0)
{
    if (switchForIndex0 == 0 || (acIndex != 0 && acIndex != 1))
        return 0;
    return (switchForIndex0 + acIndex * 100) & 0xFF;
}

void sendSwitch(int subnet, int device, int switchNumber)
{
    sendBusCommand(subnet, device, Opcode::UniversalSwitch, {switchNumber, 0xFF});
}

void sendWithOptionalIndex(int subnet, int device, quint16 opcode, int index)
{
    if (index > 0)
        sendBusCommand(subnet, device, opcode, {index});
    else
        sendBusCommand(subnet, device, opcode, {});
}

// Floor-heating settings: sub-command 0x14 power, 0x18 temperature.
void sendFloorHeatSetting(int subnet, int device, int fhIndex, int setting, int value)
{
    if (fhIndex > 0)
        sendBusCommand(subnet, device, Opcode::SetFloorHeat, {0x23, setting, value});
    else
        sendBusCommand(subnet, device, Opcode::SetFloorHeat, {setting, value, 0, 0, 1});
}

} // namespace

void readTemperatureUnit(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadTemperatureUnit, {});
}

void readAcFunction(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcFunction, {acIndex});
}

void readAcFunctionNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcFunction, {});
}

void readAcLimits(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcLimits, {acIndex});
}

void readAcLimitsNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcLimits, {});
}

void readAcStatus(int subnet, int device, int acIndex)
{
    sendBusCommand(subnet, device, Opcode::ReadAcStatus, {acIndex});
}

void readAcStatusNoChannel(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadAcStatus, {});
}

void setAcStatus(int subnet, int device, int acIndex, const AirConditionerRecord &record)
{
    sendBusCommand(subnet, device, Opcode::SetAcStatus,
                   {acIndex, record.status, record.current_cool_temperature, record.mode * 16 + record.speed, 1,
                    record.current_heat_temperature, record.current_auto_temperature,
                    record.current_dry_temperature, 0});
}

void setAcStatusNoChannel(int subnet, int device, const AirConditionerRecord &record)
{
    sendBusCommand(subnet, device, Opcode::SetAcStatus,
                   {record.status, record.current_cool_temperature, record.mode * 16 + record.speed, 1,
                    record.current_heat_temperature, record.current_auto_temperature,
                    record.current_dry_temperature, 0});
}

void readTemperatureSensor(int subnet, int device)
{
    sendBusCommand(subnet, device, Opcode::ReadTemperatureSensor, {0});
}

void sendAcPowerSwitch(int subnet, int device, int acIndex, int on)
{
    sendSwitch(subnet, device, universalSwitch(acIndex, on > 0 ? 11 : 10));
}

void sendAcModeSwitch(int subnet, int device, int acIndex, int mode)
{
    int number = 0;
    switch (mode) {
    case Cool: number = 12; break;
    case Heat: number = 32; break;
    case Fan: number = 31; break;
    case Auto: number = 52; break;
    case Dry: number = 51; break;
    default: break;
    }
    sendSwitch(subnet, device, universalSwitch(acIndex, number));
}

void sendAcFanSwitch(int subnet, int device, int acIndex, int mode, int speed)
{
    // Auto speed is the highest number of its mode's block, low the lowest.
    int autoSwitch = 0;
    if (mode == Cool)
        autoSwitch = 16;
    else if (mode == Heat)
        autoSwitch = 36;
    else if (mode == Auto)
        autoSwitch = 56;
    const bool known = autoSwitch != 0 && speed >= 0 && speed <= 3;
    sendSwitch(subnet, device, universalSwitch(acIndex, known ? autoSwitch - speed : 0));
}

void sendAcTemperatureSwitch(int subnet, int device, int acIndex, int mode, int temperature)
{
    int offset = -1;
    if (mode == Cool)
        offset = 0;
    else if (mode == Heat)
        offset = 20;
    else if (mode == Auto)
        offset = 40;
    const bool known = offset >= 0 && (acIndex == 0 || acIndex == 1);
    sendSwitch(subnet, device, known ? (temperature + offset + acIndex * 100) & 0xFF : 0);
}

void readFloorHeatFunction(int subnet, int device, int fhIndex)
{
    sendWithOptionalIndex(subnet, device, Opcode::ReadFloorHeatFunction, fhIndex);
}

void readFloorHeatStatus(int subnet, int device, int fhIndex)
{
    sendWithOptionalIndex(subnet, device, Opcode::ReadFloorHeatStatus, fhIndex);
}

void setFloorHeatPower(int subnet, int device, int fhIndex, int power)
{
    sendFloorHeatSetting(subnet, device, fhIndex, 0x14, power);
}

void setFloorHeatTemperature(int subnet, int device, int fhIndex, int temperature)
{
    sendFloorHeatSetting(subnet, device, fhIndex, 0x18, temperature);
}

void readAcSchedule(int subnet, int device, int a, int b)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x28, a, b});
}

void readFloorHeatSchedule(int subnet, int device, int a, int b)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, {0x2A, a, b});
}

void writeAcSchedule(int subnet, int device, const quint8 *content, int n)
{
    sendBusCommand(subnet, device, Opcode::SettingsQuery, content, n & 0xFF);
}

void writeFloorHeatSchedule(int subnet, int device, const quint8 *content, int n)
{
    writeAcSchedule(subnet, device, content, n);
}
