#pragma once

#include <QString>
#include <QtGlobal>

// The byte encodings of a mood's custom commands and the caps of the editor's
// entry fields. The mood tile sends the stored bytes as they are, so these are
// also what goes on the bus.
namespace DiyCodec {

// Row [index] of the command types (tbl_fnt_type, policy 1). The editor picks
// rows by this index, never by a list position: Dim Up and Dim Down are not
// offered, so Zigbee Channel is the 17th entry but keeps 18.
enum TypeIndex {
    InvalidSwitch = 0,
    SceneSwitch = 1,
    SequenceSwitch = 2,
    UniversalSwitch = 3,
    SingleChannelLighting = 4,
    CurtainSwitch = 5,
    SmsControl = 6,
    PanelControl = 7,
    BroadcastScene = 8,
    BroadcastChannel = 9,
    SecurityModule = 10,
    AudioPlayer = 11,
    UpbChannel = 12,
    UpbScene = 13,
    ModbusCoil = 14,
    ModbusRegister = 15,
    DimUp = 16,
    DimDown = 17,
    ZigbeeChannel = 18,
};

// Broadcast types address every area or channel through prm1.
constexpr quint8 kBroadcastPrm1 = 255;
// The largest running time, 59:59.
constexpr int kMaxRunningTime = 59 * 60 + 59;

enum class Field { SubnetId, DeviceId, Prm1, Prm2, Prm3, Prm4 };

struct BytePair
{
    quint8 hi = 0;
    quint8 lo = 0;
};

// A sixteen-bit number in two parameter bytes, high byte first; only its low
// sixteen bits travel.
BytePair splitWord(int value);
int joinWord(quint8 hi, quint8 lo);

// Running time m:s kept as t = m*60 + s seconds in two bytes.
BytePair runningTimeBytes(int minutes, int seconds);
// The "%d:%d" text of minutes and seconds of a stored running time.
QString runningTimeText(quint8 hi, quint8 lo);

// The number an entry field holds: 0 for an empty or non-numeric text.
int entryNumber(const QString &text);
// What one parameter byte keeps of an entry field: its low 8 bits.
quint8 entryByte(const QString &text);

// A two-entry list stores 0 for its first entry and onValue for its second;
// onValue is 1 except for the Universal Switch's "On", which is 255.
quint8 twoEntryValue(bool secondChosen, quint8 onValue = 1);

// Largest number an entry field takes. functionIndex is the Prm1 function
// (panel function for Panel Control, audio function for Audio Player);
// upbGoToLevel says whether a UPB Scene's Prm2 list shows "Go To Level".
int entryCap(Field field, int typeIndex, int functionIndex = 0, bool upbGoToLevel = false);

// The text an entry field must show after text was typed or set: a number
// above the cap becomes the cap; a negative number becomes 0, since its low
// byte would turn "-1" into 255, the broadcast address. Returns the text
// unchanged when no correction is needed.
QString cappedText(const QString &text, int cap);

} // namespace DiyCodec
