/*
 * Maps a mood command's type to an opcode and content bytes, then hands the result to the
 * broadcast socket. The mapping is a separate step that sends nothing, so a type without a frame
 * is turned away before the socket is touched.
 */
#include "core/moodcommands.h"

#include "core/broadcastsocket.h"

namespace {

QByteArray parameters(const MoodCommand &c)
{
    QByteArray bytes;
    bytes.append(char(c.prm1)).append(char(c.prm2)).append(char(c.prm3)).append(char(c.prm4));
    return bytes;
}

} // namespace

std::optional<DiyFrame> diyCommandFrame(const MoodCommand &command)
{
    const QByteArray prm = parameters(command);
    switch (command.command_type) {
    case DiySceneSwitch:
        return DiyFrame{0x0002, prm};
    case DiySequenceSwitch:
        return DiyFrame{0x001A, prm};
    case DiyUniversalSwitch:
        return DiyFrame{0xE01C, prm};
    case DiySingleChannelLighting:
        return DiyFrame{0x0031, prm};
    case DiyCurtainSwitch:
        return DiyFrame{0xE3E0, prm};
    case DiyPanelControl:
        return DiyFrame{0xE3D8, prm};
    case DiySecurityModule:
        return DiyFrame{0x0104, prm};
    case DiyAudioPlayer:
        return DiyFrame{0x0218, prm};
    // A UPB command says first whether it addresses a channel (1) or a scene (2).
    case DiyUpbChannel:
        // The selector byte goes in front, making five content bytes: parameters 3, 100, 0, 5
        // travel as 01 03 64 00 05.
        return DiyFrame{0x201A, QByteArray(1, char(1)) + prm};
    case DiyUpbScene:
        return DiyFrame{0x201A, QByteArray(1, char(2)) + prm};
    case DiyModbusCoil:
        // Both Modbus types carry a zero byte behind the four parameters, so their content is five
        // bytes long too.
        return DiyFrame{0x202A, prm + QByteArray(1, char(0))};
    case DiyModbusRegister:
        return DiyFrame{0x202E, prm + QByteArray(1, char(0))};
    case DiyZigbeeChannel:
        return DiyFrame{0x2034, prm};
    // Listed types such as DiySmsControl, DiyDimUp and DiyDimDown end here, as does any number
    // outside the enum.
    default:
        return std::nullopt;
    }
}

bool sendDiyCommand(const MoodCommand &command)
{
    const std::optional<DiyFrame> frame = diyCommandFrame(command);
    if (!frame)
        return false;
    const int n = frame->content.size();
    // The first argument grows with the content: 15 for four bytes, 16 for five.
    g_broadcastSocket.sendCommand(quint8(11 + n), frame->opcode, command.subnet_id, command.device_id,
                                  reinterpret_cast<const quint8 *>(frame->content.constData()), n);
    return true;
}
