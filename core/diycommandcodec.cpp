/*
 * Converts between the texts and numbers of the editor's fields and the parameter bytes of a
 * command, and limits what a field may hold. Words are split and joined high byte first, and
 * running times pass through the same pair of functions as plain seconds. entryCap picks a limit
 * from the field, the command type and the chosen function, and cappedText applies such a limit to
 * a text. No state is kept between calls.
 */
#include "core/diycommandcodec.h"

namespace DiyCodec {

BytePair splitWord(int value)
{
    // The mask also gives a negative number two valid bytes: -1 becomes 255 and 255, 65537 becomes
    // 0 and 1.
    const int word = value & 0xFFFF;
    return {quint8(word >> 8), quint8(word & 0xFF)};
}

int joinWord(quint8 hi, quint8 lo)
{
    return hi * 256 + lo;
}

BytePair runningTimeBytes(int minutes, int seconds)
{
    return splitWord(minutes * 60 + seconds);
}

QString runningTimeText(quint8 hi, quint8 lo)
{
    // The bytes 14 and 15 join to 3599 and give "59:59". Seconds are not padded, so 65 gives
    // "1:5".
    const int t = joinWord(hi, lo);
    return QStringLiteral("%1:%2").arg(t / 60).arg(t % 60);
}

int entryNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

quint8 entryByte(const QString &text)
{
    // The entry is cut, not capped: 300 becomes 44.
    return quint8(entryNumber(text) & 0xFF);
}

quint8 twoEntryValue(bool secondChosen, quint8 onValue)
{
    return secondChosen ? onValue : 0;
}

namespace {

int prm1Cap(int type)
{
    switch (type) {
    case SceneSwitch:
    case SequenceSwitch:
        return 48;
    case SingleChannelLighting:
        return 240;
    case CurtainSwitch:
        return 99;
    case UpbChannel:
    case UpbScene:
        return 250;
    case ModbusCoil:
    case ModbusRegister:
        return 9999;
    default:
        return 255;
    }
}

// Panel functions whose Prm2 caps differ from a byte.
constexpr int kRiseTemperature = 9;
constexpr int kReduceTemperature = 10;
constexpr int kGotoPage = 22;
// Audio function whose song number spans Prm3 and Prm4.
constexpr int kPlaySpecifySong = 5;

int prm2Cap(int type, int function)
{
    switch (type) {
    case SequenceSwitch:
        return 99;
    case SmsControl:
        return 24;
    case PanelControl:
        if (function == kRiseTemperature || function == kReduceTemperature)
            return 5;
        if (function == kGotoPage)
            return 30;
        return 255;
    case ModbusRegister:
        return 65535;
    default:
        return 255;
    }
}

int prm3Cap(int type, int function, bool upbGoToLevel)
{
    switch (type) {
    case UniversalSwitch:
        return 60;
    case AudioPlayer:
        return function == kPlaySpecifySong ? 999 : 255;
    case UpbChannel:
        return 100;
    case UpbScene:
        return upbGoToLevel ? 100 : 255;
    default:
        return 255;
    }
}

} // namespace

int entryCap(Field field, int typeIndex, int functionIndex, bool upbGoToLevel)
{
    switch (field) {
    case Field::SubnetId:
    case Field::DeviceId:
        return 255;
    case Field::Prm1:
        return prm1Cap(typeIndex);
    case Field::Prm2:
        return prm2Cap(typeIndex, functionIndex);
    case Field::Prm3:
        return prm3Cap(typeIndex, functionIndex, upbGoToLevel);
    case Field::Prm4:
        return (typeIndex == UpbChannel || typeIndex == UpbScene) ? 15 : 255;
    }
    return 255;
}

QString cappedText(const QString &text, int cap)
{
    const int n = entryNumber(text);
    if (n > cap)
        return QString::number(cap);
    if (n < 0)
        return QStringLiteral("0");
    // An empty or non-numeric text counts as 0, so with a cap of 0 or more it comes back as typed
    // and is not replaced by a "0".
    return text;
}

} // namespace DiyCodec
