#pragma once

#include "core/moodcommand.h"

#include <QString>

// How each parameter row of a custom mood command looks for a command type
// and the choices made in the rows above it, what it shows of a stored
// command and what it stores back. Pure: the lists' items come from the
// vocabulary tables, looked up by the caller.
namespace DiyRows {

enum class Kind {
    Hidden,
    Entry,     // a number
    List,      // a vocabulary list, stored as the chosen row's value
    TwoEntry,  // two fixed texts, stored as 0 or onValue
    Slider,    // 0 to 100
    Time,      // running time m:s over two bytes
    Fixed,     // a disabled text, stored as a fixed byte
};

enum class Source { None, Functions, Choices, AudioChoices };

struct RowPlan
{
    Kind kind = Kind::Hidden;
    int slot = 0;         // the parameter it stores, 1 to 4
    bool wide = false;    // a sixteen-bit number in slot (high) and slot + 1 (low)
    Source source = Source::None;
    int policy = 0;
    QString first;        // two-entry texts, or the fixed text
    QString second;
    quint8 onValue = 1;   // what the second of two entries stores; the fixed byte
    QString caption;      // untranslated; "(Intensity %%%d)" for the slider
    bool titleVisible = true;
};

// The choices above a row: the function index of the Prm1 list ([index] in
// its policy), and the [index] chosen in the Prm2 and Prm3 lists (for a
// two-entry list: 0 first, 1 second).
struct Choices
{
    int function = 0;
    int prm2 = 0;
    int prm3 = 0;
};

// row is 1 to 4.
RowPlan plan(int row, int typeIndex, const Choices &choices);

// What a row shows of a stored command.
struct Shown
{
    QString entry;      // Entry: the number in decimal
    int value = 0;      // List: the stored value whose row is selected
    bool second = false;  // TwoEntry
    int slider = 0;     // Slider
    QString time;       // Time: "m:s"
};
Shown show(const RowPlan &plan, const MoodCommand &command);

// What the user left in a row.
struct Input
{
    QString entry;
    int listValue = 0;   // the value of the chosen list row (none: 0)
    bool second = false;
    int slider = 0;
    QString time;        // "m:s"
};
// Writes the row's parameter(s) into the command; a hidden row writes nothing.
void store(const RowPlan &plan, const Input &input, MoodCommand &command);

} // namespace DiyRows
