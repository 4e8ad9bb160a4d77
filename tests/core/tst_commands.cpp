// Every command sender: the frame it puts on the bus, byte for byte, and how
// the fake installation reads it back.

#include "core/broadcastsocket.h"
#include "core/climatecommands.h"
#include "core/crc16.h"
#include "core/gatewaycommands.h"
#include "core/globals.h"
#include "core/lightcommands.h"
#include "core/metercommands.h"
#include "core/panelcommands.h"
#include "core/securitycommands.h"
#include "core/weathercommands.h"

#include "tests/support/fakecloudserver.h"
#include "tests/support/fakeinstallation.h"

#include <QHostInfo>
#include <QtTest>

#include <cstring>
#include <functional>

using Call = std::function<void()>;
// Needed so a Call can be stored as a column of the test table: QTest::addColumn and QFETCH handle
// their values through Qt's meta-type system.
Q_DECLARE_METATYPE(Call)

namespace {

// Spaces in the text separate the fields for the reader and leave no trace in the bytes: "0F 0031
// 010A 02640000" gives 1 + 2 + 2 + 4 = 9 bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The pointer is borrowed from the array: it is good while that array lives and is not changed.
const quint8 *bytes(const QByteArray &array)
{
    return reinterpret_cast<const quint8 *>(array.constData());
}

// Taking the array by reference keeps its size in the type, so sizeof is 128 and not the size of a
// pointer. qstrncpy ends the text with a zero byte even when it has to cut it.
void setText(char (&field)[128], const char *text)
{
    qstrncpy(field, text, sizeof field);
}

// Builds one record with two different addresses, so a test can tell which was used: 1/10 is the
// station itself (bytes 010A), 3/4 the station behind the server (0304). The type chooses between
// them: 0 sends directly, 1 through server_ip. The password and the eight bytes of ip_port_mac
// come back in the relay head that weatherRelayFrame() checks.
WeatherRecord weatherStation(int type)
{
    WeatherRecord record;
    record.type = type;
    record.subnet_id = 1;
    record.device_id = 10;
    record.server_subnet_id = 3;
    record.server_device_id = 4;
    setText(record.ip_port_mac, "0a-0b-0c-0d-0e-0f-10-11");
    setText(record.password, "abcd");
    setText(record.server_ip, "127.0.0.2");
    return record;
}

// The bytes of a frame that identify the command: for a BusPacket the length
// byte, opcode, target and content; for the security-log request bytes 16 to 32.
QByteArray commandBytes(const QByteArray &frame)
{
    // The long frame has a two-byte length at 16. Its 35 bytes are a 16-byte head, the 17 bytes
    // returned here and a 2-byte CRC.
    if (frame.size() == 35 && frame.mid(14, 2) == hex("BBBB"))
        return frame.mid(16, 17);
    // Leaves out bytes 17 to 20, the sender's address and type, which senders() checks separately,
    // and the CRC. The 23 is the 21 bytes before the opcode plus the 2 of the CRC: setChannelLevel
    // makes a 31-byte frame, so 8 bytes follow the length byte here, namely opcode, target and
    // four of content.
    return frame.mid(16, 1) + frame.mid(21, frame.size() - 23);
}

} // namespace

// Drives the command senders through the one global link, g_broadcastSocket. A tap on the link
// records what is sent, so a frame can be compared without a network; other tests open the link
// and let a fake gateway or cloud server on loopback receive the same calls. Mode, addresses and
// the tap are global state, so each test sets the mode it needs before opening the link and closes
// the sockets at its end.
class TestCommands : public QObject
{
    Q_OBJECT

private:
    // Filled by the send tap and emptied by init(). Entry n of m_sentTo is the destination, as
    // "address:port", of frame n in m_sent.
    QList<QByteArray> m_sent;
    QStringList m_sentTo;

    // Adds one row. The values must be streamed in the order in which senders_data() declares its
    // columns. The decoded text is copied into a QString here, so the caller may pass a temporary.
    static void add(const char *name, Call call, const QByteArray &expected, const char *decoded)
    {
        QTest::newRow(name) << call << expected << QString::fromLatin1(decoded);
    }

private slots:
    // The link's own address 1/254 is what shows up as 01FE in the expected frames.
    void initTestCase()
    {
        g_hostIp = QStringLiteral("127.0.0.1");
        g_subId = QStringLiteral("1");
        g_devId = QStringLiteral("254");
        g_broadcastSocket.setLocalAddress(1, 254);
        // The tap stays in place for the whole run. senders() never opens the link itself and
        // relies on the tap alone to see the frames.
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &address, quint16 port) {
            m_sent.append(frame);
            m_sentTo.append(QStringLiteral("%1:%2").arg(address).arg(port));
        });
    }

    // QTest calls this before each test function and again before each row of its table, so a row
    // starts with empty lists, and with mode 2 even after the cloud test has set mode 1.
    void init()
    {
        g_networkType = 2;
        g_broadcastSocket.resetHeader();
        m_sent.clear();
        m_sentTo.clear();
    }

    // One table serves two tests: senders() checks the bytes, sendersReachTheFakeGateway() runs
    // the same calls over sockets. The length byte counts itself, sender address and type, opcode,
    // target, content and CRC, so it is 0B (11) without content and grows by one for each content
    // byte.
    void senders_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("expected");  // length byte, opcode, target, content
        QTest::addColumn<QString>("decoded");

        // Lighting, scenes and output channels.
        add("setChannelLevel", [] { setChannelLevel(1, 10, 2, 100); }, hex("0F 0031 010A 02640000"),
            "setChannelLevel 1/10 2,100");
        // Each argument is 256 above that of the row before, except that the level 356 is 256 +
        // 100: 257 becomes 1, 266 becomes 10, 258 becomes 2. The frame must therefore be
        // identical.
        add("values above 255 cut to 8 bits", [] { setChannelLevel(257, 266, 258, 356); },
            hex("0F 0031 010A 02640000"), "setChannelLevel 1/10 2,100");
        // The shortest frame: 16 bytes of head plus the 11 that the length byte counts.
        add("readDeviceVersion: 27 bytes", [] { readDeviceVersion(1, 10); }, hex("0B EFFD 010A"),
            "readDeviceVersion 1/10");
        add("readChannelStatus", [] { readChannelStatus(1, 10, 3); }, hex("0C 0033 010A 03"),
            "readChannelStatus 1/10 3");
        add("readColorLight", [] { readColorLight(1, 10, 1); }, hex("0C 2036 010A 01"), "readColorLight 1/10 1");
        // The three values are not adjacent in the frame: 10 and 20 are followed by a zero byte,
        // and only then comes 30 (1E).
        add("setColorLight: 32 bytes", [] { setColorLight(1, 10, 1, 10, 20, 30); },
            hex("10 2034 010A 010A14001E"), "setColorLight 1/10 1,10,20,30");
        add("callScene", [] { callScene(1, 10, 2, 5); }, hex("0D 0002 010A 0205"), "callScene 1/10 2,5");
        // The direction is the top bit of the second byte: 87 is 80 + 07 for up, 07 alone for
        // down. The argument 2 is not carried as a number, so the frame reads back as 1.
        add("stepSceneLight up 2", [] { stepSceneLight(1, 10, 1, 2); }, hex("0D F03C 010A 0187"),
            "stepSceneLight 1/10 1,1");
        add("stepSceneLight down", [] { stepSceneLight(1, 10, 1, 0); }, hex("0D F03C 010A 0107"),
            "stepSceneLight 1/10 1,0");
        add("readLightSchedule", [] { readLightSchedule(1, 10, 1); }, hex("0E 2024 010A 22FF01"),
            "readLightSchedule 1/10 1");
        // Captured by value in the lambda below, because the call runs long after this function
        // has returned. The 14 bytes make the length 11 + 14 = 25, hex 19.
        const QByteArray lightEntry = hex("23000101 01 02 80 01 00 01E0 7F 64 00");
        add("writeLightSchedule", [lightEntry] { writeLightSchedule(1, 10, bytes(lightEntry), lightEntry.size()); },
            hex("19 2024 010A") + lightEntry, "writeLightSchedule 1/10 [23000101010280010001e07f6400]");

        // Air conditioners, floor heatings, temperatures.
        AirConditionerRecord ac;
        // The four temperatures differ from one another, so an exchange of two of them would show
        // in the frame: cool 18, heat 1A, auto 19, dry 1B. Mode 1 and speed 3 share one byte, 13,
        // with the mode in the upper half.
        ac.status = 1;
        ac.current_cool_temperature = 24;
        ac.mode = 1;
        ac.speed = 3;
        ac.current_heat_temperature = 26;
        ac.current_auto_temperature = 25;
        ac.current_dry_temperature = 27;
        add("readTemperatureUnit", [] { readTemperatureUnit(1, 10); }, hex("0B E120 010A"),
            "readTemperatureUnit 1/10");
        add("readAcFunction", [] { readAcFunction(1, 10, 1); }, hex("0C E124 010A 01"), "readAcFunction 1/10 1");
        add("readAcFunctionNoChannel", [] { readAcFunctionNoChannel(1, 10); }, hex("0B E124 010A"),
            "readAcFunctionNoChannel 1/10");
        add("readAcLimits", [] { readAcLimits(1, 10, 1); }, hex("0C 1900 010A 01"), "readAcLimits 1/10 1");
        add("readAcLimitsNoChannel", [] { readAcLimitsNoChannel(1, 10); }, hex("0B 1900 010A"),
            "readAcLimitsNoChannel 1/10");
        add("readAcStatus", [] { readAcStatus(1, 10, 1); }, hex("0C E0EC 010A 01"), "readAcStatus 1/10 1");
        add("readAcStatusNoChannel", [] { readAcStatusNoChannel(1, 10); }, hex("0B E0EC 010A"),
            "readAcStatusNoChannel 1/10");
        add("setAcStatus, AC on channel 2", [ac] { setAcStatus(1, 10, 1, ac); },
            hex("14 E0EE 010A 01 01 18 13 01 1A 19 1B 00"), "setAcStatus 1/10 1,1,24,1,3,26,25,27");
        // The same content as with a channel but without its leading channel byte, which makes the
        // length 13 instead of 14.
        add("setAcStatusNoChannel", [ac] { setAcStatusNoChannel(1, 10, ac); },
            hex("13 E0EE 010A 01 18 13 01 1A 19 1B 00"), "setAcStatusNoChannel 1/10 1,24,1,3,26,25,27");
        add("readTemperatureSensor", [] { readTemperatureSensor(1, 10); }, hex("0C E3E7 010A 00"),
            "readTemperatureSensor 1/10");

        // Universal switches: AC index 1 adds 100 modulo 256, anything outside the table is switch 0.
        add("power on, any value above 0", [] { sendAcPowerSwitch(1, 10, 0, 2); }, hex("0D E01C 010A 0BFF"),
            "universalSwitch 1/10 11");
        // Off is switch 10 and on is switch 11 for AC index 0; index 1 gives 10 + 100 = 110, hex
        // 6E.
        add("power off, AC index 1", [] { sendAcPowerSwitch(1, 10, 1, 0); }, hex("0D E01C 010A 6EFF"),
            "universalSwitch 1/10 110");
        // Only indexes 0 and 1 appear with a switch number in these rows; index 2 is outside the
        // table, so the frame still goes out but names switch 0.
        add("power, AC index 2", [] { sendAcPowerSwitch(1, 10, 2, 1); }, hex("0D E01C 010A 00FF"),
            "universalSwitch 1/10 0");
        add("mode heat", [] { sendAcModeSwitch(1, 10, 0, 1); }, hex("0D E01C 010A 20FF"), "universalSwitch 1/10 32");
        // Dry is switch 51, and 51 + 100 = 151 is hex 97.
        add("mode dry, AC index 1", [] { sendAcModeSwitch(1, 10, 1, 4); }, hex("0D E01C 010A 97FF"),
            "universalSwitch 1/10 151");
        add("mode outside the table", [] { sendAcModeSwitch(1, 10, 0, 7); }, hex("0D E01C 010A 00FF"),
            "universalSwitch 1/10 0");
        // The last two arguments are mode and fan speed. Across these rows the modes are 0 cool, 1
        // heat, 2 fan, 3 auto and 4 dry, and the speeds 0 auto, 1 high and 3 low.
        add("fan auto in cool", [] { sendAcFanSwitch(1, 10, 0, 0, 0); }, hex("0D E01C 010A 10FF"),
            "universalSwitch 1/10 16");
        add("fan low in heat", [] { sendAcFanSwitch(1, 10, 0, 1, 3); }, hex("0D E01C 010A 21FF"),
            "universalSwitch 1/10 33");
        // 55 for the high fan speed in auto mode plus 100 for the second AC gives 155, hex 9B.
        add("fan high in auto, AC index 1", [] { sendAcFanSwitch(1, 10, 1, 3, 1); }, hex("0D E01C 010A 9BFF"),
            "universalSwitch 1/10 155");
        add("fan switch in fan mode", [] { sendAcFanSwitch(1, 10, 0, 2, 1); }, hex("0D E01C 010A 00FF"),
            "universalSwitch 1/10 0");
        add("fan speed outside the table", [] { sendAcFanSwitch(1, 10, 0, 0, 4); }, hex("0D E01C 010A 00FF"),
            "universalSwitch 1/10 0");
        // In cool mode the switch number is the temperature itself: 24 is hex 18.
        add("temperature in cool", [] { sendAcTemperatureSwitch(1, 10, 0, 0, 24); }, hex("0D E01C 010A 18FF"),
            "universalSwitch 1/10 24");
        // Heat lies 20 above cool, so 26 degrees becomes 46, hex 2E.
        add("temperature in heat", [] { sendAcTemperatureSwitch(1, 10, 0, 1, 26); }, hex("0D E01C 010A 2EFF"),
            "universalSwitch 1/10 46");
        // Auto lies 40 above cool: 26 + 40 + 100 for AC index 1 is 166, hex A6.
        add("temperature in auto, AC index 1: 166", [] { sendAcTemperatureSwitch(1, 10, 1, 3, 26); },
            hex("0D E01C 010A A6FF"), "universalSwitch 1/10 166");
        add("temperature in dry", [] { sendAcTemperatureSwitch(1, 10, 0, 4, 26); }, hex("0D E01C 010A 00FF"),
            "universalSwitch 1/10 0");

        // Panels: every switch event is answered to all devices; a handled message switches the panel back.
        add("answer, switch on", [] { answerUniversalSwitch(7, 1); }, hex("0D E01D FFFF 0701"),
            "answerUniversalSwitch 255/255 7,1");
        // The switch number is cut to 8 bits, 263 - 256 = 7, while the state is reduced to 0 or 1,
        // so 9 is sent as 01.
        add("answer, any state above 0 is on", [] { answerUniversalSwitch(263, 9); }, hex("0D E01D FFFF 0701"),
            "answerUniversalSwitch 255/255 7,1");
        add("answer, switch off", [] { answerUniversalSwitch(7, 0); }, hex("0D E01D FFFF 0700"),
            "answerUniversalSwitch 255/255 7,0");
        add("panel switch back on", [] { sendUniversalSwitch(1, 30, 5, true); }, hex("0D E01C 011E 05FF"),
            "universalSwitch 1/30 5");
        // The decoded text is the same for on and off, so only the last expected byte, FF or 00,
        // tells these two rows apart.
        add("panel switch back off", [] { sendUniversalSwitch(1, 30, 5, false); }, hex("0D E01C 011E 0500"),
            "universalSwitch 1/30 5");

        // Index 0 is expressed by leaving the content out, and the decoder turns the missing byte
        // back into 0. Index 1 in the next row adds one byte.
        add("readFloorHeatFunction index 0", [] { readFloorHeatFunction(1, 10, 0); }, hex("0B A13E 010A"),
            "readFloorHeatFunction 1/10 0");
        add("readFloorHeatFunction index 1", [] { readFloorHeatFunction(1, 10, 1); }, hex("0C A13E 010A 01"),
            "readFloorHeatFunction 1/10 1");
        add("readFloorHeatStatus index 0: no content", [] { readFloorHeatStatus(1, 10, 0); }, hex("0B 1944 010A"),
            "readFloorHeatStatus 1/10 0");
        // A negative index is treated as index 0: it must not reach the bus as FF.
        add("readFloorHeatStatus negative index", [] { readFloorHeatStatus(1, 10, -1); }, hex("0B 1944 010A"),
            "readFloorHeatStatus 1/10 0");
        add("readFloorHeatStatus index 2", [] { readFloorHeatStatus(1, 10, 2); }, hex("0C 1944 010A 02"),
            "readFloorHeatStatus 1/10 2");
        // The two index cases have different layouts, not just different numbers. Index 0 sends
        // five bytes with the code 14 first and the value second; index 1 sends three, with 23 put
        // in front of the code.
        add("setFloorHeatPower index 0", [] { setFloorHeatPower(1, 10, 0, 1); }, hex("10 E3D8 010A 1401000001"),
            "setFloorHeatPower 1/10 0,1");
        add("setFloorHeatPower index 1", [] { setFloorHeatPower(1, 10, 1, 1); }, hex("0E E3D8 010A 231401"),
            "setFloorHeatPower 1/10 1,1");
        // The same two layouts as for the power, with code 18 in place of 14 and the temperature
        // 25 (19) as the value.
        add("setFloorHeatTemperature index 0", [] { setFloorHeatTemperature(1, 10, 0, 25); },
            hex("10 E3D8 010A 1819000001"), "setFloorHeatTemperature 1/10 0,25");
        add("setFloorHeatTemperature index 1", [] { setFloorHeatTemperature(1, 10, 1, 25); },
            hex("0E E3D8 010A 231819"), "setFloorHeatTemperature 1/10 1,25");
        add("readAcSchedule", [] { readAcSchedule(1, 10, 1, 2); }, hex("0E 2024 010A 280102"),
            "readAcSchedule 1/10 1,2");
        add("readFloorHeatSchedule", [] { readFloorHeatSchedule(1, 10, 1, 2); }, hex("0E 2024 010A 2A0102"),
            "readFloorHeatSchedule 1/10 1,2");
        const QByteArray acEntry = hex("29000101 01 00 80 01 00 01E0 7F 01 1A");
        add("writeAcSchedule", [acEntry] { writeAcSchedule(1, 10, bytes(acEntry), acEntry.size()); },
            hex("19 2024 010A") + acEntry, "writeAcSchedule 1/10 [29000101010080010001e07f011a]");
        // Writing to the copy detaches it, so acEntry keeps its 29. The two schedule entries
        // differ in this first byte alone.
        QByteArray fhEntry = acEntry;
        fhEntry[0] = 0x2B;
        add("writeFloorHeatSchedule", [fhEntry] { writeFloorHeatSchedule(1, 10, bytes(fhEntry), fhEntry.size()); },
            hex("19 2024 010A") + fhEntry, "writeFloorHeatSchedule 1/10 [2b000101010080010001e07f011a]");

        // Security, sensors, VOQ points, health sensors, water managers.
        add("readSecurityMode", [] { readSecurityMode(1, 10, 3); }, hex("0C 011E 010A 03"), "readSecurityMode 1/10 3");
        // The mode selects the opcode as well as the content: 2 and 6 go out as 0104, 0 and 4 as
        // 010C.
        add("setSecurityMode away", [] { setSecurityMode(1, 10, 3, 2); }, hex("0F 0104 010A 03020000"),
            "setSecurityMode 1/10 3,2");
        // Mode 0 is the odd one: its value byte is 00 and the byte after it is 20, where the other
        // modes have 00.
        add("setSecurityMode silent panic", [] { setSecurityMode(1, 10, 3, 0); }, hex("0F 010C 010A 03002000"),
            "setSecurityMode 1/10 3,0");
        add("setSecurityMode panic", [] { setSecurityMode(1, 10, 3, 4); }, hex("0F 010C 010A 03040000"),
            "setSecurityMode 1/10 3,4");
        add("setSecurityMode disarm", [] { setSecurityMode(1, 10, 3, 6); }, hex("0F 0104 010A 03060000"),
            "setSecurityMode 1/10 3,6");
        add("readSensorStatus", [] { readSensorStatus(1, 10); }, hex("0B 012C 010A"), "readSensorStatus 1/10");
        // The long frame writes its numbers in two bytes, high byte first: 300 is 012C. The length
        // 0013 (19) covers the 17 bytes listed here and the 2 of the CRC, and 16 + 19 gives the 35
        // bytes.
        add("requestSecurityLogs: 35 bytes", [] { requestSecurityLogs(1, 20, 3, 300); },
            hex("0013 01FE FDFB A156 0114 0401 0003 012C FF"), "requestSecurityLogs 1/20 3,300");
        add("readAnalogInput", [] { readAnalogInput(1, 10); }, hex("0B EF00 010A"), "readAnalogInput 1/10");
        // This sender, like several for VOQ points and water managers below, puts the same frame
        // on the bus as a general one. The decoder sees only bytes, so the general name is
        // expected.
        add("readVoqAnalogInput", [] { readVoqAnalogInput(1, 10); }, hex("0B EF00 010A"), "readAnalogInput 1/10");
        add("readVoqTemperature", [] { readVoqTemperature(1, 10); }, hex("0C E3E7 010A 00"),
            "readTemperatureSensor 1/10");
        add("readVoqDryContact", [] { readVoqDryContact(1, 10); }, hex("0B 012C 010A"), "readSensorStatus 1/10");
        // Shares opcode 0033 with readChannelStatus. The missing channel byte, length 0B instead
        // of 0C, is what the decoder tells them apart by.
        add("readVoqRelayStatus", [] { readVoqRelayStatus(1, 10); }, hex("0B 0033 010A"), "readVoqRelayStatus 1/10");
        add("readHealthSensor", [] { readHealthSensor(1, 10); }, hex("0D 2024 010A 1400"), "readHealthSensor 1/10");
        add("readWaterTemperature", [] { readWaterTemperature(1, 10); }, hex("0C E3E7 010A 00"),
            "readTemperatureSensor 1/10");
        add("readWaterTankLevel", [] { readWaterTankLevel(1, 10, 2); }, hex("0D 2024 010A 6002"),
            "readWaterTankLevel 1/10 2");
        add("readWaterPumpStatus", [] { readWaterPumpStatus(1, 10, 2); }, hex("0C 0033 010A 02"),
            "readChannelStatus 1/10 2");
        add("setWaterPump", [] { setWaterPump(1, 10, 2, 100); }, hex("0F 0031 010A 02640000"),
            "setChannelLevel 1/10 2,100");
        add("readMeterReading", [] { readMeterReading(1, 10); }, hex("0B DA00 010A"), "readMeterReading 1/10");

        // Energy meters and consumption records.
        add("readMeterD2", [] { readMeterD2(1, 10); }, hex("0C 2010 010A D2"), "readMeterD2 1/10");
        add("readMeterDC00", [] { readMeterDC00(1, 10); }, hex("0D 2010 010A DC00"), "readMeterDC00 1/10");
        add("readMeterDC01", [] { readMeterDC01(1, 10); }, hex("0D 2010 010A DC01"), "readMeterDC01 1/10");
        add("readMeterDC02", [] { readMeterDC02(1, 10); }, hex("0D 2010 010A DC02"), "readMeterDC02 1/10");
        // The argument sits in the middle: D4, then 1, then the fixed 02. The two D4 rows that
        // follow differ in that last byte.
        add("readMeterD4V02", [] { readMeterD4V02(1, 10, 1); }, hex("0E 2010 010A D40102"), "readMeterD4V02 1/10 1");
        add("readMeterD4V00", [] { readMeterD4V00(1, 10, 0); }, hex("0E 2010 010A D40000"), "readMeterD4V00 1/10 0");
        add("readMeterD4V01", [] { readMeterD4V01(1, 10, 1); }, hex("0E 2010 010A D40101"), "readMeterD4V01 1/10 1");
        add("readMeterD8V", [] { readMeterD8V(1, 10, 1); }, hex("0D 2010 010A D801"), "readMeterD8V 1/10 1");
        add("readMeterC9", [] { readMeterC9(1, 10); }, hex("0C 2010 010A C9"), "readMeterC9 1/10");
        add("readMeter01", [] { readMeter01(1, 10); }, hex("0C 2010 010A 01"), "readMeter01 1/10");
        // The argument is the whole content. The row uses 3 because a lone 01 is what readMeter01
        // sends.
        add("readMeterV", [] { readMeterV(1, 10, 3); }, hex("0C 2010 010A 03"), "readMeterV 1/10 3");
        add("readMeterVBC", [] { readMeterVBC(1, 10, 2); }, hex("0D 2010 010A 02BC"), "readMeterVBC 1/10 2");
        add("readMeterV65", [] { readMeterV65(1, 10, 0); }, hex("0D 2010 010A 0065"), "readMeterV65 1/10 0");
        // Record 12 is sent as hex 70, which is 112, or 100 above the number passed in.
        add("readMeterVChannel 0, record 12", [] { readMeterVChannel(1, 10, 0, 12); }, hex("0D 2010 010A 0070"),
            "readMeterVChannel 1/10 0,12");
        add("readEnergyChannelTable", [] { readEnergyChannelTable(1, 10); }, hex("0C 2024 010A 34"),
            "readEnergyChannelTable 1/10");
        add("readEnergyConsumption daily", [] { readEnergyConsumption(1, 10, 1, 0); }, hex("0E 2024 010A 300000"),
            "readEnergyConsumption 1/10 1,0");
        add("readEnergyConsumption annual", [] { readEnergyConsumption(1, 10, 3, 1); }, hex("0E 2024 010A 320200"),
            "readEnergyConsumption 1/10 3,1");

        // A weather record of type 0 goes to the station itself, whatever its server fields hold.
        add("readWeatherData direct", [] { readWeatherData(weatherStation(0)); }, hex("0D 2020 010A 0400"),
            "readWeatherData 1/10");
        add("readWeatherWindUnit direct", [] { readWeatherWindUnit(weatherStation(0)); }, hex("0C 2020 010A 10"),
            "readWeatherWindUnit 1/10");

        // Gateway settings and project hand-over.
        add("readGatewayServer", [] { readGatewayServer(1, 10); }, hex("0C 2024 010A 08"), "readGatewayServer 1/10");
        // After the code 09 come four address bytes, the port high byte first (6000 is 1770), four
        // password bytes and the last argument: 12 bytes, so the length is 11 + 12 = 23, hex 17.
        add("writeGatewayServer", [] { writeGatewayServer(1, 10, "192.168.1.10", "abcd", 6000, 1); },
            hex("17 2024 010A 09 C0A8010A 1770 61626364 01"), "writeGatewayServer 1/10 192,168,1,10,6000,1 [61626364]");
        // The fields keep their width whatever is passed: an empty address becomes four zero bytes
        // and "ab" is filled up with zeros to four. The decoder drops that filling again.
        add("writeGatewayServer, no address, short password",
            [] { writeGatewayServer(1, 10, "", "ab", 6000, 0); }, hex("17 2024 010A 09 00000000 1770 61620000 00"),
            "writeGatewayServer 1/10 0,0,0,0,6000,0 [6162]");
        add("readGatewayDomain", [] { readGatewayDomain(1, 10); }, hex("0D 2024 010A BC01"), "readGatewayDomain 1/10");
        // The domain field is 48 bytes wide: 10 characters and 38 zeros. With the two code bytes
        // that is 50 of content and a length of 61, hex 3D.
        add("writeGatewayDomain, 10 characters", [] { writeGatewayDomain(1, 10, "abcdefghij"); },
            hex("3D 2024 010A BD01") + QByteArray("abcdefghij") + QByteArray(38, '\0'),
            "writeGatewayDomain 1/10 [6162636465666768696a]");
        const QByteArray longDomain = QByteArray("0123456789").repeated(6);
        // A name that fills the field leaves no room for a closing zero, so a reader has to stop
        // at 48 bytes. The text made by qPrintable lives until add() returns, which is long enough
        // because add() copies it.
        add("writeGatewayDomain, 60 characters cut to 48", [longDomain] { writeGatewayDomain(1, 10, longDomain); },
            hex("3D 2024 010A BD01") + longDomain.left(48),
            qPrintable("writeGatewayDomain 1/10 [" + longDomain.left(48).toHex() + "]"));
        // 1234 is 04D2 and 8080 is 1F90, both high byte first, with the four address bytes between
        // them. The target 255/255 addresses all devices.
        add("broadcastProjectTransferRequest", [] { broadcastProjectTransferRequest(1234, "10.0.0.5", 8080); },
            hex("14 2025 FFFF 38 04D2 0A000005 1F90"), "broadcastProjectTransferRequest 255/255 1234,10,0,0,5,8080");
        add("queryProjectTransfer", [] { queryProjectTransfer(); }, hex("0C 2024 FFFF 38"),
            "queryProjectTransfer 255/255");
    }

    // One call, one frame: exactly the expected bytes, a good CRC, and the
    // fake installation reads it back as the same operation.
    void senders()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, expected);
        QFETCH(QString, decoded);
        // The tap has to have recorded the frame before the call returns: the size is compared at
        // once, with no event loop run in between.
        call();
        QCOMPARE(m_sent.size(), 1);
        const QByteArray frame = m_sent.first();
        QCOMPARE(commandBytes(frame).toHex(' '), expected.toHex(' '));
        if (frame.mid(14, 2) == hex("BBBB")) {
            QCOMPARE(frame.size(), 35);
            // Only 14 bytes can be compared with the link's send buffer, since bytes 14 and 15
            // hold the BBBB mark here.
            QCOMPARE(frame.left(14), QByteArray(reinterpret_cast<const char *>(g_broadcastSocket.sendBuffer()), 14));
            // The count passed is that of the bytes before the CRC, 17, not the 19 that include
            // it.
            QVERIFY(crc16Check(bytes(frame) + 16, 17));
        } else {
            // The sender's address 1/254 and its type, the four bytes that commandBytes() leaves
            // out.
            QCOMPARE(frame.mid(17, 4), hex("01FE CCC3"));
            // The cast to quint8 matters because char may be signed: a length of 128 or more would
            // otherwise count as negative.
            QCOMPARE(frame.size(), 16 + quint8(frame.at(16)));
            // The length includes the CRC, so 2 is taken off: for a length of 15, 13 bytes from
            // byte 16 on are checked against the two behind them.
            QVERIFY(crc16Check(bytes(frame) + 16, quint16(quint8(frame.at(16)) - 2)));
        }
        QCOMPARE(decodeFakeCommand(frame).toString(), decoded);
    }

    void sendersReachTheFakeGateway_data() { senders_data(); }

    // The same calls through the real link in DNS-server mode reach a gateway
    // on loopback and are decoded there.
    void sendersReachTheFakeGateway()
    {
        // The expected bytes are not fetched, as senders() has compared them already. What counts
        // here is that the frame arrives and decodes to the same text.
        QFETCH(Call, call);
        QFETCH(QString, decoded);
        FakeInstallation gateway;
        QVERIFY(gateway.listen(QHostAddress(QStringLiteral("127.0.0.3"))));
        // Set before openNetwork(), together with mode 2 from init(), so that the link opens
        // towards the gateway listening on this address.
        g_domainName = QStringLiteral("127.0.0.3");
        g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
        QVERIFY(g_broadcastSocket.openNetwork());
        call();
        // The datagram is received through the event loop, so the test has to wait for it rather
        // than compare at once.
        QTRY_COMPARE(gateway.commands().size(), 1);
        QCOMPARE(gateway.commands().first().toString(), decoded);
        // The link is global: sockets left open would still be there for the next row.
        g_broadcastSocket.closeSockets();
    }

    void weatherRelayFrame_data()
    {
        // True calls readWeatherData, false readWeatherWindUnit. The target in the inner bytes is
        // 0304, the record's server station, not its own 010A.
        QTest::addColumn<bool>("data");
        QTest::addColumn<QByteArray>("inner");  // length byte to content of the inner packet
        QTest::newRow("data") << true << hex("0D 01FE CCC3 2020 0304 0400");
        QTest::newRow("wind unit") << false << hex("0C 01FE CCC3 2020 0304 10");
    }

    // A type 1 record wraps the request for the server's station in a relay frame
    // to port 6000 of server_ip: relay head, whole inner packet, CRC.
    void weatherRelayFrame()
    {
        QFETCH(bool, data);
        QFETCH(QByteArray, inner);
        const WeatherRecord record = weatherStation(1);
        // Used as a statement to pick the call; neither result is kept.
        data ? readWeatherData(record) : readWeatherWindUnit(record);
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sentTo.first(), QStringLiteral("127.0.0.2:6000"));
        const QByteArray frame = m_sent.first();
        // 16 bytes of head, the inner bytes and a 2-byte CRC. For the data row that is 16 + 11 + 2
        // = 29, and the whole frame is 19 + 29 + 2 = 50 bytes.
        const int packetSize = 16 + inner.size() + 2;
        QCOMPARE(frame.size(), 19 + packetSize + 2);
        // The relay head in order: CCCC, a two-byte length, code 00B2, a zero, the password and
        // the eight bytes of ip_port_mac, 19 bytes in all. The length is that of the whole frame,
        // 50 or hex 32 in the data row; its high byte can be written as 0 because the frame stays
        // below 256 bytes.
        QCOMPARE(frame.left(19).toHex(' '), (hex("CCCC") + QByteArray(1, '\0') + QByteArray(1, char(frame.size()))
                                             + hex("00B2 00 61626364 0A0B0C0D0E0F1011")).toHex(' '));
        QCOMPARE(frame.mid(19, 16), QByteArray(reinterpret_cast<const char *>(g_broadcastSocket.sendBuffer()), 16));
        // The inner length byte lies at 19 + 16 = 35.
        QCOMPARE(frame.mid(35, inner.size()).toHex(' '), inner.toHex(' '));
        // The relayed packet keeps a CRC of its own; the next check covers that of the surrounding
        // frame.
        QVERIFY(crc16Check(bytes(frame) + 35, quint16(inner.size())));
        QVERIFY(BroadcastSocket::isCloudFrameValid(bytes(frame), frame.size()));
        const FakeCommand command = decodeFakeCommand(frame);
        QCOMPARE(command.toString(), QStringLiteral("relayed %1 3/4").arg(data ? "readWeatherData" : "readWeatherWindUnit"));
        // This is ip_port_mac of the record turned from text into bytes.
        QCOMPARE(command.gatewayId, hex("0A0B0C0D0E0F1011"));
    }

    void weatherRelayInCloudMode_data()
    {
        // The same number is given to the fake server and expected back in byte 15 of its answer.
        QTest::addColumn<int>("result");
        QTest::newRow("relayed and answered") << 0;
        QTest::newRow("gateway offline") << 2;
        QTest::newRow("password refused") << 3;
    }

    // In cloud-server mode (no UDP socket of the link's own) the relay frame still
    // goes out, and the cloud server's answer comes back to the weather tile.
    void weatherRelayInCloudMode()
    {
        QFETCH(int, result);
        FakeCloudServer server;
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
        server.setRelayResult(result);
        // Has the server address 3/4 of weatherStation(), the one the relayed request is aimed at.
        FakeBusDevice *station = server.addDevice(3, 4, 0x0190);
        station->on(0x2020, [](const FakeBusPacket &) -> std::optional<QByteArray> { return hex("10F803"); });
        // Replaces the mode 2 set by init(), and must come before openNetwork().
        g_networkType = 1;
        g_serverIp = QStringLiteral("127.0.0.2");
        g_ipPortMac = QStringLiteral("01-02-03-04-05-06-07-08");
        QList<QByteArray> got;
        auto connection = connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this,
                                  [&](quint8 *buffer, qlonglong length) {
                                      // The bytes are copied because the test reads them after the
                                      // signal handler has returned, when the link may have reused
                                      // its buffer.
                                      got.append(QByteArray(reinterpret_cast<const char *>(buffer), int(length)));
                                  });
        QVERIFY(g_broadcastSocket.openNetwork());
        readWeatherWindUnit(weatherStation(1));
        QTRY_COMPARE(got.size(), 1);
        // The handler writes to the local list got, while the connection is bound to the test
        // object, which lives on. Left connected, it would use a destroyed list on the next frame.
        disconnect(connection);
        g_broadcastSocket.closeSockets();

        QCOMPARE(server.relayFrames().size(), 1);
        const QByteArray reply = got.first();
        QVERIFY(BroadcastSocket::isCloudFrameValid(bytes(reply), reply.size()));
        QCOMPARE(reply.mid(4, 2), hex("00B3"));
        QCOMPARE(int(reply.at(15)), result);
        // The device's packet is examined only for result 0; for 2 and 3 the checks end with the
        // result byte.
        if (result == 0) {
            // The answer has 16 bytes in front of the packet and a 2-byte CRC behind it, hence the
            // 18.
            const QByteArray packet = reply.mid(16, reply.size() - 18);
            QVERIFY(BroadcastSocket::isPacketForMe(bytes(packet), packet.size()));
            // Bytes 17 and 18 are the sender's address, so the reply comes from station 3/4. Its
            // content starts at byte 25.
            QCOMPARE(packet.mid(17, 2), hex("0304"));
            QCOMPARE(packet.mid(25, 3), hex("10F803"));
        }
    }

    // A host name is looked up without blocking the caller, once: the first
    // frame goes out when the answer comes, the next ones at once.
    void weatherRelayLooksUpOnce()
    {
        // Checks first that this machine can resolve the name at all, so that a failure further
        // down points to the link and not to the host's set-up.
        QVERIFY(QHostInfo::fromName(QStringLiteral("localhost")).error() == QHostInfo::NoError);
        WeatherRecord record = weatherStation(1);
        setText(record.server_ip, "localhost");
        g_broadcastSocket.openNetwork();  // a fresh link forgets earlier lookups
        // Anything the tap may have recorded while the link was opening must not be counted below.
        m_sent.clear();
        m_sentTo.clear();
        readWeatherData(record);
        // Nothing may have been sent yet: the answer to the lookup needs the event loop, which
        // first runs in the QTRY_COMPARE that follows.
        QCOMPARE(m_sent.size(), 0);
        QTRY_COMPARE(m_sent.size(), 1);
        QCOMPARE(m_sentTo.first(), QStringLiteral("127.0.0.1:6000"));
        // A different request to the same host name. Its frame is expected without the event loop
        // running, which shows that the address found for the first one is used again.
        readWeatherWindUnit(record);
        QCOMPARE(m_sent.size(), 2);
        g_broadcastSocket.closeSockets();
    }
};

// Gives the tests a QCoreApplication, whose event loop the sockets, the lookup and the waiting
// checks need, without requiring a display.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
