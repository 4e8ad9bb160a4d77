/*
 * Builds the choice lists for custom bus commands as rows in memory and hands each table's rows to
 * seedTable in a single call. Every row carries the policy of its list, a position counted from 0
 * and the value a command stores, so a value has meaning only together with its policy. Lists
 * whose values follow their positions go through addCounted, which pairs them up and passes them
 * to addList; lists with gaps or a special order spell out their values. The function types are
 * the exception: their table has an extra flag column, so their rows are assembled by hand.
 */
#include "storage/commandvocabulary.h"

#include "storage/seedtable.h"

#include <QPair>

#include <cmath>

namespace {

using Entry = QPair<int, QString>;  // value, item

// Shared by the three tables without a flag column. The order must match the row addList builds,
// since names and values are paired by position; the brackets are needed because index is an SQL
// keyword.
const QStringList kListColumns = {QStringLiteral("policy"), QStringLiteral("[index]"), QStringLiteral("value"),
                                  QStringLiteral("item")};

// One list of a policy/[index]/value/item table; positions follow the entries.
void addList(QList<QVariantList> &rows, int policy, const QList<Entry> &entries)
{
    // Positions restart at 0 on each call, so a policy's entries must arrive in one call: a second
    // call for the same policy would repeat its positions.
    for (int index = 0; index < entries.size(); ++index)
        rows.append({policy, index, entries.at(index).first, entries.at(index).second});
}

// A list whose values are the positions plus an offset.
void addCounted(QList<QVariantList> &rows, int policy, int offset, const QStringList &items)
{
    // With offset 1 the first item gets position 0 and value 1. Inserting or reordering items
    // renumbers those after them, which changes what already stored commands mean; new items
    // belong at the end.
    QList<Entry> entries;
    for (int index = 0; index < items.size(); ++index)
        entries.append({index + offset, items.at(index)});
    addList(rows, policy, entries);
}

// For texts held as plain char pointers, which QStringLiteral cannot take because it needs a
// literal at compile time.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Collects three numberings of the command types as policies 1, 2 and 3. The same item may have a
// different value in each: Scene Switch is 85, 3 and 0.
void seedFunctionTypes()
{
    // Entry has no place for the flag, so policy 1 uses a row type of its own.
    struct TypeRow
    {
        int value;
        // 1 marks a broadcast row, the only thing besides the text that tells it from the plain
        // row of the same value.
        int flag;
        const char *item;
    };
    // The broadcast rows repeat 85 and 89 after their plain twins, so a
    // lookup by value finds the plain one first.
    const TypeRow commandTypes[] = {
        {0, 0, "Invalid Switch"},     {85, 0, "Scene Switch"},   {86, 0, "Sequence Switch"},
        {88, 0, "Universal Switch"},  {89, 0, "Single Channel Lighting"}, {92, 0, "Curtain Switch"},
        {94, 0, "SMS Control"},       {95, 0, "Panel Control"},  {85, 1, "Broadcast Scene"},
        {89, 1, "Broadcast Channel"}, {102, 0, "Security Module"}, {103, 0, "Audio Player"},
        {112, 0, "UPB Channel"},      {113, 0, "UPB Scene"},     {115, 0, "Modbus Coil"},
        {116, 0, "Modbus Register"},  {117, 0, "Dim Up"},        {118, 0, "Dim Down"},
        {121, 0, "Zigbee Channel"},
    };
    // Broadcast items have values of their own here and in policy 3 (5 and 6), so their rows can
    // all carry flag 0.
    const Entry policy2[] = {
        {0, text("Invalid Switch")},  {1, text("Sequence Switch")},   {2, text("Universal Switch")},
        {3, text("Scene Switch")},    {4, text("Single Channel Lighting")}, {5, text("Broadcast Scene")},
        {6, text("Broadcast Channel")}, {7, text("Curtain Switch")},  {12, text("Infrared Control")},
        {13, text("SMS Control")},    {14, text("Panel Control")},    {18, text("Audio Player")},
        {19, text("Reverse Control")}, {20, text("Security Module")}, {112, text("UPB Channel")},
        {113, text("UPB Scene")},
    };
    // Close to policy 2 but not interchangeable: 0 is Scene Switch here and Invalid Switch there,
    // and Security Module is 17 instead of 20.
    const Entry policy3[] = {
        {0, text("Scene Switch")},    {1, text("Sequence Switch")},   {2, text("Universal Switch")},
        {3, text("Invalid Switch")},  {4, text("Single Channel Lighting")}, {5, text("Broadcast Scene")},
        {6, text("Broadcast Channel")}, {7, text("Curtain Switch")},  {11, text("Broadcast Curtain")},
        {13, text("SMS Control")},    {14, text("Panel Control")},    {17, text("Security Module")},
        {18, text("Audio Player")},   {19, text("Reverse Control")},  {112, text("UPB Channel")},
        {113, text("UPB Scene")},
    };

    // Columns in table order: [index], flag, value, item, policy.
    QList<QVariantList> rows;
    // Counts positions within one policy and is set back to 0 before each of the next two lists.
    int index = 0;
    for (const TypeRow &row : commandTypes)
        rows.append({index++, row.flag, row.value, text(row.item), 1});
    index = 0;
    for (const Entry &entry : policy2)
        rows.append({index++, 0, entry.first, entry.second, 2});
    index = 0;
    for (const Entry &entry : policy3)
        rows.append({index++, 0, entry.first, entry.second, 3});
    // The names stand in the order of the values appended above; kListColumns would not fit, as it
    // lacks flag and puts policy first.
    seedTable(QStringLiteral("tbl_fnt_type"),
              {QStringLiteral("[index]"), QStringLiteral("flag"), QStringLiteral("value"), QStringLiteral("item"),
               QStringLiteral("policy")},
              rows);
}

// The panel list, policy 2, mixes counted values with two fixed ones, so it is put together as
// entries first and added once.
void seedFunctionParams()
{
    QList<QVariantList> rows;
    addCounted(rows, 1, 0, {QStringLiteral("Invalid"), QStringLiteral("Message"), QStringLiteral("Remote")});

    // The position in this list becomes the stored value, and seedComp2Items repeats some of these
    // numbers: AC Power is 3, Floor Heating Setpoint 24.
    QStringList panel = {
        QStringLiteral("Invalid"),          QStringLiteral("IR Receiver"),
        QStringLiteral("Lock Key Of Panel"), QStringLiteral("AC Power"),
        QStringLiteral("AC Cooling Setpoint"), QStringLiteral("AC FAN Speed"),
        QStringLiteral("AC Mode"),          QStringLiteral("AC Heating Setpoint"),
        QStringLiteral("AC Auto Setpoint"), QStringLiteral("Rise Temperature"),
        QStringLiteral("Reduce Temperature"), QStringLiteral("LCD Backlight"),
        QStringLiteral("Lock AC Page"),     QStringLiteral("LCD Backlight New"),
        QStringLiteral("LCD Status Light"), QStringLiteral("Lock Button"),
        QStringLiteral("Lock Page"),        QStringLiteral("Control Button Status"),
        QStringLiteral("Control Button"),   QStringLiteral("Dry Temperature"),
        QStringLiteral("Floor Heating Power"), QStringLiteral("Floor Heating Mode"),
        QStringLiteral("Goto Page"),        QStringLiteral("AC FAN Temperature"),
        QStringLiteral("Floor Heating Setpoint"),
    };
    // The 25 items above take 0 to 24, so Panel AC n gets value 24 + n: 25 for the first, 32 for
    // the eighth.
    for (int n = 1; n <= 8; ++n)
        panel.append(QStringLiteral("Panel AC %1").arg(n));
    panel << QStringLiteral("Panel AC All") << QStringLiteral("Panel Heat 1") << QStringLiteral("Panel Heat 2")
          << QStringLiteral("Panel Heat All");
    // Not addCounted, because the two generic items must continue the same run of positions: they
    // land at 37 and 38 with values 45 and 46.
    QList<Entry> panelEntries;
    for (int index = 0; index < panel.size(); ++index)
        panelEntries.append({index, panel.at(index)});
    // The two generic panel items keep their device numbers, not their positions.
    panelEntries << Entry{45, QStringLiteral("Panel AC x")} << Entry{46, QStringLiteral("Panel FH x")};
    addList(rows, 2, panelEntries);

    addCounted(rows, 3, 1,
               {QStringLiteral("Source Control"), QStringLiteral("Play Mode"), QStringLiteral("Play List/Radio Channel"),
                QStringLiteral("Play Control"), QStringLiteral("Volume Control"), QStringLiteral("Play Specify Song")});
    seedTable(QStringLiteral("tbl_fnt_prm1"), kListColumns, rows);
}

// Lists that differ in nature share this table, from on/off levels to panel functions; the offset
// passed to addCounted decides whether a list's values start at 0 or 1.
void seedComp2Items()
{
    QList<QVariantList> rows;
    // Spelled out because On is 255, not the next number after Off.
    addList(rows, 1, {{0, QStringLiteral("Off")}, {255, QStringLiteral("On")}});
    addCounted(rows, 2, 0, {QStringLiteral("Stop"), QStringLiteral("On"), QStringLiteral("Off")});

    // One entry per whole degree, so value, position and temperature agree: 25 stands for 25 °C. A
    // range not starting at 0 would need its first degree as the offset.
    QStringList temperatures;
    for (int t = 0; t <= 60; ++t)
        temperatures.append(QString::number(t) + QChar(0x00B0) + QLatin1Char('C'));
    addCounted(rows, 3, 0, temperatures);

    addCounted(rows, 4, 0, {QStringLiteral("Auto"), QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")});
    addCounted(rows, 5, 0,
               {QStringLiteral("Cool"), QStringLiteral("Heat"), QStringLiteral("FAN"), QStringLiteral("Auto"),
                QStringLiteral("Dry")});
    addCounted(rows, 6, 1,
               {QStringLiteral("Normal"), QStringLiteral("Day"), QStringLiteral("Night"), QStringLiteral("Away"),
                QStringLiteral("Auto")});
    addCounted(rows, 7, 1,
               {QStringLiteral("Vacation"), QStringLiteral("Away"), QStringLiteral("Night"),
                QStringLiteral("Night With Guest"), QStringLiteral("Day"), QStringLiteral("Off/Disarm"),
                QStringLiteral("Emergency"), QStringLiteral("Fire"), QStringLiteral("Panic"),
                QStringLiteral("Slient Panic")});
    // Values 5 and 6 are left out, so AUX2 has value 7 at position 4.
    addList(rows, 8,
            {{1, QStringLiteral("SD CARD")}, {2, QStringLiteral("AUX1")}, {3, QStringLiteral("WIFI/FTP")},
             {4, QStringLiteral("FM RADIO")}, {7, QStringLiteral("AUX2")}, {8, QStringLiteral("USB")},
             {9, QStringLiteral("OPT")}, {10, QStringLiteral("CO-AXIAL")}});
    addCounted(rows, 9, 1,
               {QStringLiteral("No Repeat"), QStringLiteral("Repeat Song"), QStringLiteral("Continued"),
                QStringLiteral("Repeat All")});
    addCounted(rows, 10, 1,
               {QStringLiteral("PREV Play List"), QStringLiteral("Next Play List"),
                QStringLiteral("Specify Play List No"), QStringLiteral("PREV Radio Channel"),
                QStringLiteral("Next Radio Channel"), QStringLiteral("Specify Radio Channel")});
    addCounted(rows, 11, 1,
               {QStringLiteral("PREV Song"), QStringLiteral("Next Song"), QStringLiteral("Play"),
                QStringLiteral("Stop")});
    addCounted(rows, 12, 1, {QStringLiteral("VOL"), QStringLiteral("TREBLE"), QStringLiteral("BASS")});
    // Panel items carry the panel function numbers they stand for.
    addList(rows, 13,
            {{3, QStringLiteral("AC Power")}, {4, QStringLiteral("Set Temperature")}, {5, QStringLiteral("AC Speed")},
             {6, QStringLiteral("AC Mode")}, {9, QStringLiteral("Rise")}, {10, QStringLiteral("Reduce")}});
    // The numbers are those of Floor Heating Power and Floor Heating Setpoint in the panel list of
    // seedFunctionParams.
    addList(rows, 14, {{20, QStringLiteral("Floor Heater Power")}, {24, QStringLiteral("Set Temperature")}});
    // Floor heater texts on the numbers policy 13 uses for air conditioners: 3 is AC Power there.
    addList(rows, 15,
            {{3, QStringLiteral("Floor Heater Power")}, {4, QStringLiteral("Set Temperature")},
             {9, QStringLiteral("Rise")}, {10, QStringLiteral("Reduce")}});
    seedTable(QStringLiteral("tbl_comp2_item"), kListColumns, rows);
}

void seedComp3Items()
{
    QList<QVariantList> rows;
    addCounted(rows, 1, 0, {QStringLiteral("Invalid"), QStringLiteral("Valid")});
    addCounted(rows, 2, 1, {QStringLiteral("Reduce VOL"), QStringLiteral("Raise VOL")});

    // The low two bits of a zone function's position name the function; the
    // value's tens digit is the zone less one, its units the function plus one.
    const QStringList functions = {QStringLiteral("Reduce VOL"), QStringLiteral("Raise VOL"),
                                   QStringLiteral("VOL Value"), QStringLiteral("Mute")};
    QList<Entry> zones;
    // Zone 2 Mute has k = 3, so its value is 10 + 3 + 1 = 14 and its position 7, whose low two
    // bits are 3. That holds only while there are exactly four functions.
    for (int zone = 1; zone <= 4; ++zone) {
        for (int k = 0; k < functions.size(); ++k)
            zones.append({10 * (zone - 1) + k + 1, QStringLiteral("Zone%1 %2").arg(zone).arg(functions.at(k))});
    }
    addList(rows, 3, zones);

    // Volume steps: the device counts attenuation, so value 79 is 0 %.
    QList<Entry> steps;
    // Positions rise with loudness while values fall: i = 40 gives value 39 and 100 * 40 / 79 =
    // 50.6, shown as 51%. Neighbouring steps lie more than one percent apart, so no text appears
    // twice, but some percentages, such as 2%, are missing.
    for (int i = 0; i <= 79; ++i)
        steps.append({79 - i, QStringLiteral("VOL:%1%").arg(static_cast<int>(std::lround(100.0 * i / 79.0)))});
    addList(rows, 4, steps);

    // OFF comes first yet has value 1, so position and value run opposite ways and the list cannot
    // be counted.
    addList(rows, 5, {{1, QStringLiteral("OFF")}, {0, QStringLiteral("ON")}});

    QList<Entry> openings{{0, QStringLiteral("Close")}};
    for (int n = 1; n <= 20; ++n)
        openings.append({n, QString::number(n)});
    // Open follows 20 at position 21, but its value is 187.
    openings.append({187, QStringLiteral("Open")});
    addList(rows, 6, openings);
    seedTable(QStringLiteral("tbl_comp3_item"), kListColumns, rows);
}
