#pragma once

// Senders of a mood's custom bus commands. A command's type picks the opcode
// and how its four parameters are laid out; some types send nothing.

#include "core/moodcommand.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The command types of the seeded type list that travel on the bus.
enum DiyCommandType : quint8 {
    DiyInvalidSwitch = 0,
    DiySceneSwitch = 85,
    DiySequenceSwitch = 86,
    DiyUniversalSwitch = 88,
    DiySingleChannelLighting = 89,
    DiyCurtainSwitch = 92,
    DiySmsControl = 94,
    DiyPanelControl = 95,
    DiySecurityModule = 102,
    DiyAudioPlayer = 103,
    DiyUpbChannel = 112,
    DiyUpbScene = 113,
    DiyModbusCoil = 115,
    DiyModbusRegister = 116,
    DiyDimUp = 117,
    DiyDimDown = 118,
    DiyZigbeeChannel = 121,
};

// The opcode and content a command travels as; none for a type that sends nothing.
struct DiyFrame
{
    quint16 opcode = 0;
    QByteArray content;
};
std::optional<DiyFrame> diyCommandFrame(const MoodCommand &command);

// Sends the command to its own subnet and device; false, sending nothing, for
// a type without a frame.
bool sendDiyCommand(const MoodCommand &command);
