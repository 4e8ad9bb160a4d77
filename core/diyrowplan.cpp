/*
 * Decides which control stands in a parameter row of a custom command and carries bytes between
 * that control and the command. plan picks the row from the command type and the choices above it,
 * show reads the bytes of the row's slot for display, and store writes the input back to the same
 * slot. Row and slot number can differ, so show and store must both get the plan made for the
 * current type and choices. When a choice changes, the rows below it need a new plan.
 */
#include "core/diyrowplan.h"

#include "core/diycommandcodec.h"

#include <QStringList>

namespace DiyRows {

namespace {

const char kSwitchStatus[] = "(Switch Status)";
const char kTemperature[] = "(Temperature)";

// wide stays false here, so the row covers a single byte and store keeps the low eight bits of the
// number.
RowPlan entry(int slot, const char *caption = "")
{
    RowPlan p;
    p.kind = Kind::Entry;
    p.slot = slot;
    p.caption = QString::fromUtf8(caption);
    return p;
}

// The number fills slot and slot + 1, so slot may be 3 at most. With 4 the low byte would be lost,
// because setByte ignores slot 5.
RowPlan wideEntry(int slot, const char *caption = "")
{
    RowPlan p = entry(slot, caption);
    p.wide = true;
    return p;
}

// source and policy are the key by which the caller finds the list's items; the plan does not hold
// the items themselves.
RowPlan list(int slot, Source source, int policy, const char *caption = "")
{
    RowPlan p;
    p.kind = Kind::List;
    p.slot = slot;
    p.source = source;
    p.policy = policy;
    p.caption = QString::fromUtf8(caption);
    return p;
}

RowPlan choices(int slot, int policy, const char *caption = "")
{
    return list(slot, Source::Choices, policy, caption);
}

// onValue matters when storing only. show takes any non-zero byte as the second text, so a stored
// 1 and a stored 255 both read back as that text.
RowPlan twoEntry(int slot, const char *first, const char *second, const char *caption = "", quint8 onValue = 1)
{
    RowPlan p;
    p.kind = Kind::TwoEntry;
    p.slot = slot;
    p.first = QString::fromUtf8(first);
    p.second = QString::fromUtf8(second);
    p.caption = QString::fromUtf8(caption);
    p.onValue = onValue;
    return p;
}

RowPlan offOn(int slot)
{
    return twoEntry(slot, "Off", "On", kSwitchStatus);
}

RowPlan slider(int slot)
{
    RowPlan p;
    p.kind = Kind::Slider;
    p.slot = slot;
    // A printf pattern that is left unformatted here: with 40 it gives "(Intensity %40)".
    p.caption = QStringLiteral("(Intensity %%%d)");
    return p;
}

RowPlan runningTime()
{
    RowPlan p;
    p.kind = Kind::Time;
    // show and store take the time from prm3 and prm4 directly, without looking at slot, so this
    // row cannot be moved by changing the slot alone.
    p.slot = 3;
    p.wide = true;
    p.caption = QStringLiteral("(Running Time(mm:ss))");
    return p;
}

RowPlan fixed(const char *text)
{
    RowPlan p;
    p.kind = Kind::Fixed;
    p.slot = 1;
    p.first = QString::fromUtf8(text);
    // onValue carries the byte to store, so storing this row sets prm1 to 255 whatever the input
    // holds.
    p.onValue = DiyCodec::kBroadcastPrm1;
    return p;
}

// The row after a chosen AC function (tbl_comp2_item policy 13).
RowPlan acFunctionRow(int slot, int acFunction)
{
    // The slot is passed in because the same function row appears in row 3 for some panel
    // functions and in row 4 for another. A number outside 0 to 5 gives a hidden row.
    switch (acFunction) {
    case 0:
        return offOn(slot);
    case 1:
        return choices(slot, 3, kTemperature);
    case 2:
        return choices(slot, 4, "(FAN Speed)");
    case 3:
        return choices(slot, 5, "(Mode)");
    case 4:
    case 5:
        return entry(slot);
    default:
        return {};
    }
}

// The row after a chosen floor-heating function: Power, Set Temperature and,
// for Panel FH x, Rise and Reduce.
RowPlan heatFunctionRow(int slot, int heatFunction)
{
    switch (heatFunction) {
    case 0:
        return offOn(slot);
    case 1:
        return choices(slot, 3, kTemperature);
    default:
        return {};
    }
}

RowPlan panelRow(int row, const Choices &c)
{
    // f is the function chosen in row 1. Functions 25 to 36 choose a sub-function in row 2 and
    // give it a value in row 3. Functions 37 and 38 ask for a number in row 2 first, so their
    // sub-function and its value move down to rows 3 and 4.
    const int f = c.function;
    if (row == 2) {
        switch (f) {
        case 1: case 2: case 3: case 11: case 12: case 13: case 20:
            return offOn(2);
        case 4: case 7: case 8: case 19: case 23: case 24:
            return entry(2, "°C(Temperature)");
        case 5:
            return choices(2, 4, "(FAN Speed)");
        case 6:
            return choices(2, 5, "(Mode)");
        case 9: case 10: case 15: case 16: case 17: case 18: case 22:
            return entry(2);
        case 14:
            return slider(2);
        case 21:
            return choices(2, 6);
        case 37:
            return entry(2, "(AC NO.)");
        case 38:
            return entry(2, "(FH NO.)");
        default:
            if (f >= 25 && f <= 33)
                return choices(2, 13);
            if (f >= 34 && f <= 36)
                return choices(2, 14);
            return {};
        }
    }
    if (row == 3) {
        if (f >= 15 && f <= 18)
            return twoEntry(3, "Invalid", "Valid");
        // Here prm2 is the index chosen in row 2's list, not the stored byte, so the caller must
        // pass the index even where the list stores other values.
        if (f >= 25 && f <= 33)
            return acFunctionRow(3, c.prm2);
        if (f >= 34 && f <= 36)
            return heatFunctionRow(3, c.prm2);
        if (f == 37)
            return choices(3, 13);
        if (f == 38)
            return choices(3, 15);
        return {};
    }
    if (row == 4) {
        if (f == 37)
            return acFunctionRow(4, c.prm3);
        // Choices 2 and 3 take a number here. They have to be caught before heatFunctionRow, which
        // would hide the row for them.
        if (f == 38)
            return (c.prm3 == 2 || c.prm3 == 3) ? entry(4) : heatFunctionRow(4, c.prm3);
    }
    return {};
}

RowPlan audioRow(int row, const Choices &c)
{
    static const int kPolicies[] = {8, 9, 10, 11, 12};
    const int f = c.function;
    if (row == 2) {
        // f is also the index into the five policies, so the range test must come first. Function
        // 3, for example, gets policy 11.
        if (f >= 0 && f <= 4)
            return choices(2, kPolicies[f]);
        return f == 5 ? entry(2) : RowPlan{};
    }
    if (row == 3) {
        switch (f) {
        case 0:
        case 3:
            return entry(3, "(ZONE NO.)");
        case 2:
            return (c.prm2 == 2 || c.prm2 == 5) ? entry(3) : RowPlan{};
        case 4:
            if (c.prm2 == 0)
                return list(3, Source::AudioChoices, 3);
            if (c.prm2 == 1 || c.prm2 == 2)
                return list(3, Source::AudioChoices, 2);
            return {};
        case 5:
            // The number fills prm3 and prm4, so row 4 has to stay hidden for this function or it
            // would overwrite the low byte. Song 999 is stored as 3 and 231.
            return wideEntry(3);
        default:
            return {};
        }
    }
    if (row == 4 && f == 4 && c.prm2 == 0) {
        // Choices 0 to 15 fall into groups of four, and the remainder tells which list follows:
        // choice 6 leaves 2 and gets policy 4, choice 7 leaves 3 and gets policy 5. Remainders 0
        // and 1 have no fourth row. The range test is needed because 18 would also leave 2.
        const int zoneItem = c.prm3 % 4;
        if (c.prm3 >= 0 && c.prm3 < 16 && zoneItem == 2)
            return list(4, Source::AudioChoices, 4);
        if (c.prm3 >= 0 && c.prm3 < 16 && zoneItem == 3)
            return list(4, Source::AudioChoices, 5);
    }
    return {};
}

RowPlan typeRow(int row, int type, const Choices &c)
{
    // A row that a type does not use gets a default plan, which is hidden and stores nothing. Dim
    // Up and Dim Down have no case, so all their rows are hidden.
    switch (type) {
    case DiyCodec::InvalidSwitch:
        return row == 1 ? entry(1) : row == 2 ? entry(2) : RowPlan{};
    case DiyCodec::SceneSwitch:
        return row == 1 ? entry(1, "(Area NO.)") : row == 2 ? entry(2, "(Scene NO.)") : RowPlan{};
    case DiyCodec::SequenceSwitch:
        return row == 1 ? entry(1, "(Area NO.)") : row == 2 ? entry(2, "(Sequene NO.)") : RowPlan{};
    case DiyCodec::UniversalSwitch:
        if (row == 1)
            return entry(1, "(Switch NO.)");
        if (row == 2)
            return choices(2, 1, kSwitchStatus);
        return row == 3 ? entry(3, "(Second)") : RowPlan{};
    case DiyCodec::SingleChannelLighting:
    case DiyCodec::BroadcastChannel:
        if (row == 1)
            return type == DiyCodec::BroadcastChannel ? fixed("All Channels") : entry(1, "(Channel NO.)");
        if (row == 2)
            return slider(2);
        // The running time covers prm3 and prm4, which is why these types have no row 4.
        return row == 3 ? runningTime() : RowPlan{};
    case DiyCodec::CurtainSwitch:
        return row == 1 ? entry(1, "(Switch NO.)") : row == 2 ? choices(2, 2, kSwitchStatus) : RowPlan{};
    case DiyCodec::SmsControl:
        return row == 1 ? list(1, Source::Functions, 1) : row == 2 ? entry(2, "(NO.)") : RowPlan{};
    case DiyCodec::PanelControl:
        return row == 1 ? list(1, Source::Functions, 2) : panelRow(row, c);
    case DiyCodec::BroadcastScene:
        return row == 1 ? fixed("All Areas") : row == 2 ? entry(2, "(Scene NO.)") : RowPlan{};
    case DiyCodec::SecurityModule:
        return row == 1 ? entry(1, "(Area NO.)") : row == 2 ? choices(2, 7) : RowPlan{};
    case DiyCodec::AudioPlayer:
        return row == 1 ? list(1, Source::Functions, 3) : audioRow(row, c);
    case DiyCodec::UpbChannel:
        switch (row) {
        case 1:
            return entry(1, "(UID)");
        case 2:
            return entry(2, "(Channel NO.)");
        case 3:
            return entry(3, "(Level)");
        // row is 1 to 4, so the default stands for row 4.
        default:
            return entry(4, "(Fade)");
        }
    case DiyCodec::UpbScene:
        switch (row) {
        case 1:
            return entry(1, "(Scene ID)");
        case 2:
            return twoEntry(2, "Scene", "Go To Level");
        case 3:
            // Both forms use prm3. A level of 50 left there shows as "Activate" once row 2 goes
            // back to "Scene", and storing the row then replaces it with 0 or 1.
            return c.prm2 == 1 ? entry(3, "(Level)") : twoEntry(3, "Deactivate", "Activate");
        default:
            return entry(4, "(Fade)");
        }
    case DiyCodec::ModbusCoil:
        if (row == 1)
            return wideEntry(1, "(Address NO.)");
        if (row == 2) {
            RowPlan p = offOn(2);
            p.slot = 3;  // prm2 holds the address's low byte
            return p;
        }
        return {};
    case DiyCodec::ModbusRegister:
        if (row == 1)
            return wideEntry(1, "(Address NO.)");
        if (row == 2) {
            // The address fills prm1 and prm2, so the second row starts at slot 3: address 300 is
            // stored as 1 and 44, and a value of 1000 as 3 and 232.
            RowPlan p = wideEntry(3);
            return p;
        }
        return {};
    case DiyCodec::ZigbeeChannel:
        switch (row) {
        case 1:
            return entry(1, "(Channel NO.)");
        case 2:
            return entry(2, "(Level)");
        case 3:
            return entry(3, "(Hue)");
        default:
            return entry(4, "(Time)");
        }
    default:
        return {};
    }
}

quint8 byteAt(const MoodCommand &c, int slot)
{
    switch (slot) {
    case 1:
        return c.prm1;
    case 2:
        return c.prm2;
    case 3:
        return c.prm3;
    case 4:
        return c.prm4;
    // A hidden row has slot 0 and reads as 0 here, which lets show fetch the byte before it looks
    // at the kind.
    default:
        return 0;
    }
}

void setByte(MoodCommand &c, int slot, quint8 value)
{
    switch (slot) {
    case 1:
        c.prm1 = value;
        break;
    case 2:
        c.prm2 = value;
        break;
    case 3:
        c.prm3 = value;
        break;
    case 4:
        c.prm4 = value;
        break;
    default:
        break;
    }
}

} // namespace

RowPlan plan(int row, int typeIndex, const Choices &c)
{
    RowPlan p = typeRow(row, typeIndex, c);
    // Rows 3 and 4 lose their title together with the control. Row 2 can keep its title over a
    // hidden control, as for an Audio Player function above 5, and row 1 keeps the default, a
    // visible title.
    if (row >= 3)
        p.titleVisible = p.kind != Kind::Hidden;
    else if (row == 2)
        // Panel Control's Invalid function hides the whole row, title too.
        p.titleVisible = !(typeIndex == DiyCodec::PanelControl && c.function == 0);
    return p;
}

Shown show(const RowPlan &p, const MoodCommand &c)
{
    Shown s;
    const quint8 b = byteAt(c, p.slot);
    switch (p.kind) {
    case Kind::Entry:
        s.entry = QString::number(p.wide ? DiyCodec::joinWord(b, byteAt(c, p.slot + 1)) : int(b));
        break;
    case Kind::List:
        s.value = b;
        break;
    case Kind::TwoEntry:
        s.second = b != 0;
        break;
    case Kind::Slider:
        s.slider = b;
        break;
    case Kind::Time:
        s.time = DiyCodec::runningTimeText(c.prm3, c.prm4);
        break;
    case Kind::Fixed:
        // The text does not depend on the stored byte, so a command with another prm1 still shows
        // it until the row is stored.
        s.entry = p.first;
        break;
    case Kind::Hidden:
        break;
    }
    return s;
}

void store(const RowPlan &p, const Input &in, MoodCommand &c)
{
    switch (p.kind) {
    case Kind::Entry:
        // No cap is applied here. A field's text should have gone through cappedText before, since
        // 300 in a one-byte row would be stored as 44.
        if (p.wide) {
            const DiyCodec::BytePair bytes = DiyCodec::splitWord(DiyCodec::entryNumber(in.entry));
            setByte(c, p.slot, bytes.hi);
            setByte(c, p.slot + 1, bytes.lo);
        } else {
            setByte(c, p.slot, DiyCodec::entryByte(in.entry));
        }
        break;
    case Kind::List:
        setByte(c, p.slot, quint8(in.listValue & 0xFF));
        break;
    case Kind::TwoEntry:
        setByte(c, p.slot, DiyCodec::twoEntryValue(in.second, p.onValue));
        break;
    case Kind::Slider:
        // The bounds come before the cast, as a cast alone would turn 300 into 44, a valid but
        // wrong intensity.
        setByte(c, p.slot, quint8(qBound(0, in.slider, 100)));
        break;
    case Kind::Time: {
        const QStringList parts = in.time.split(QLatin1Char(':'));
        // value() gives an empty string for a missing part, and entryNumber reads that as 0. So
        // "5" counts as five minutes: 300 seconds, stored as 1 and 44.
        const int minutes = DiyCodec::entryNumber(parts.value(0));
        const int seconds = DiyCodec::entryNumber(parts.value(1));
        const DiyCodec::BytePair bytes = DiyCodec::runningTimeBytes(minutes, seconds);
        c.prm3 = bytes.hi;
        c.prm4 = bytes.lo;
        break;
    }
    case Kind::Fixed:
        setByte(c, p.slot, p.onValue);
        break;
    case Kind::Hidden:
        break;
    }
}

} // namespace DiyRows
