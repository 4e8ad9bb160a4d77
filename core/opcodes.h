#pragma once

// The opcodes of the bus commands this application sends and of the replies it
// reads. A device answers a request with the request's opcode plus one.

#include <QtGlobal>

namespace Opcode {

// Model and firmware of any device.
constexpr quint16 ReadDeviceVersion = 0xEFFD;
constexpr quint16 DeviceVersionReply = 0xEFFE;

// Lights, scenes and output channels.
constexpr quint16 CallScene = 0x0002;
constexpr quint16 SceneReply = 0x0003;
constexpr quint16 SetChannelLevel = 0x0031;
constexpr quint16 ChannelLevelReply = 0x0032;
constexpr quint16 ReadChannelStatus = 0x0033;
constexpr quint16 ChannelStatusReply = 0x0034;
constexpr quint16 SetColorLight = 0x2034;
constexpr quint16 SetColorLightReply = 0x2035;
constexpr quint16 ReadColorLight = 0x2036;
constexpr quint16 ReadColorLightReply = 0x2037;
constexpr quint16 StepSceneLight = 0xF03C;

// Settings kept in a device (schedules, gateway settings, energy records,
// health sensors, water tanks): a sub-command byte picks which.
constexpr quint16 SettingsQuery = 0x2024;
constexpr quint16 SettingsReply = 0x2025;
// Broadcast by a gateway module while its PRG button is held.
constexpr quint16 DeviceJoinAnnouncement = 0x000F;

// Air conditioners.
constexpr quint16 ReadTemperatureUnit = 0xE120;
constexpr quint16 TemperatureUnitReply = 0xE121;
constexpr quint16 ReadAcFunction = 0xE124;
constexpr quint16 AcFunctionReply = 0xE125;
constexpr quint16 ReadAcLimits = 0x1900;
constexpr quint16 AcLimitsReply = 0x1901;
constexpr quint16 ReadAcStatus = 0xE0EC;
constexpr quint16 AcStatusReply = 0xE0ED;
constexpr quint16 SetAcStatus = 0xE0EE;
constexpr quint16 SetAcStatusReply = 0xE0EF;

// Temperature sensors.
constexpr quint16 ReadTemperatureSensor = 0xE3E7;
constexpr quint16 TemperatureSensorReply = 0xE3E8;

// Floor heatings.
constexpr quint16 ReadFloorHeatFunction = 0xA13E;
constexpr quint16 FloorHeatFunctionReply = 0xA13F;
constexpr quint16 ReadFloorHeatStatus = 0x1944;
constexpr quint16 FloorHeatStatusReply = 0x1945;
constexpr quint16 SetFloorHeat = 0xE3D8;
constexpr quint16 SetFloorHeatReply = 0xE3D9;

// Universal switches of a panel: the event, and this application's answer to
// a panel that asks for a switch's state.
constexpr quint16 UniversalSwitch = 0xE01C;
constexpr quint16 UniversalSwitchAnswer = 0xE01D;

// Security module, sensors and meters.
constexpr quint16 ArmSecurity = 0x0104;
constexpr quint16 ArmSecurityReply = 0x0105;
constexpr quint16 SetSecurityPanic = 0x010C;
constexpr quint16 SetSecurityPanicReply = 0x010D;
constexpr quint16 ReadSecurityMode = 0x011E;
constexpr quint16 SecurityModeReply = 0x011F;
constexpr quint16 ReadSensorStatus = 0x012C;
constexpr quint16 SensorStatusReply = 0x012D;
// Further forms of a sensor status: a module's channel status, and a Zigbee
// gateway's pairs of channel and value.
constexpr quint16 SensorChannelStatus = 0xDC22;
constexpr quint16 ZigbeeSensorStatus = 0x0040;
constexpr quint16 ReadAnalogInput = 0xEF00;
constexpr quint16 AnalogInputReply = 0xEF01;
constexpr quint16 ReadMeterReading = 0xDA00;
constexpr quint16 MeterReadingReply = 0xDA01;
constexpr quint16 MeterQuery = 0x2010;
constexpr quint16 MeterQueryReply = 0x2011;
// One page of the security panel's log, in long (BB BB) packets.
constexpr quint16 SecurityLogRequest = 0xA156;
constexpr quint16 SecurityLogReply = 0xA157;

// Weather stations.
constexpr quint16 WeatherQuery = 0x2020;
constexpr quint16 WeatherQueryReply = 0x2021;

// Frames to and from a server (CC CC frames, not bus packets): the logins to the
// cloud server and to a DNS-server gateway with their answers, and a bus packet
// relayed through the cloud server with its answer.
constexpr quint16 CloudLogin = 0x00A2;
constexpr quint16 CloudLoginReply = 0x00A3;
constexpr quint16 GatewayLoginReply = 0x00A4;
constexpr quint16 DnsLogin = 0x00A5;
constexpr quint16 Relay = 0x00B2;
constexpr quint16 RelayReply = 0x00B3;

} // namespace Opcode
