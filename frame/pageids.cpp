/*
 * Maps each page id to its text and back, and tells which pages sit behind the settings lock. The
 * answers come from one constant table whose row index equals the enum value, a match checked at
 * compile time. Going from id to text is therefore a direct index, while going from text to id
 * walks the table and translates each literal as it compares. Nothing is cached here, so the
 * answers follow the translators installed at the time of the call.
 */
#include "frame/pageids.h"

#include <QCoreApplication>

namespace {

// The id repeats the row's position; it is stored so that the order can be checked and a search
// can hand it back.
struct PageIdRow {
    PageId id;
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it as it is;
    // pageIdText translates it.
    const char *literal;
    bool locked;
};

// The order is the factory's order of comparison.
constexpr PageIdRow kPageIds[kPageIdCount] = {
    {PageId::Home, QT_TRANSLATE_NOOP("PageId", "Home"), false},
    {PageId::Message, QT_TRANSLATE_NOOP("PageId", "Message"), false},
    {PageId::Log, QT_TRANSLATE_NOOP("PageId", "Log"), false},
    {PageId::Setting, QT_TRANSLATE_NOOP("PageId", "Setting"), true},
    {PageId::Rooms, QT_TRANSLATE_NOOP("PageId", "Rooms"), false},
    {PageId::View3D, QT_TRANSLATE_NOOP("PageId", "3D View"), false},
    {PageId::OperateRoom, QT_TRANSLATE_NOOP("PageId", "Operate Room"), false},
    {PageId::OperateRoom3DView, QT_TRANSLATE_NOOP("PageId", "Operate Room 3D View"), false},
    {PageId::ProjectSetting, QT_TRANSLATE_NOOP("PageId", "Project Setting"), true},
    {PageId::ProjectInformation, QT_TRANSLATE_NOOP("PageId", "Project Information"), true},
    {PageId::RoomsManager, QT_TRANSLATE_NOOP("PageId", "Rooms Manager"), true},
    {PageId::EditRoom, QT_TRANSLATE_NOOP("PageId", "Edit Room"), true},
    {PageId::MessageManager, QT_TRANSLATE_NOOP("PageId", "Message Manager"), true},
    {PageId::MessageInformation, QT_TRANSLATE_NOOP("PageId", "Message Information"), true},
    {PageId::ChangeDeviceAddress, QT_TRANSLATE_NOOP("PageId", "Change Device Address"), true},
    {PageId::NetworkSetting, QT_TRANSLATE_NOOP("PageId", "Network Setting"), true},
    {PageId::View3DManager, QT_TRANSLATE_NOOP("PageId", "3D View Manager"), true},
    {PageId::View3DSetting, QT_TRANSLATE_NOOP("PageId", "3D View Setting"), true},
    {PageId::About, QT_TRANSLATE_NOOP("PageId", "About"), true},
    {PageId::LightInformation, QT_TRANSLATE_NOOP("PageId", "Light Information"), true},
    {PageId::ACInformation, QT_TRANSLATE_NOOP("PageId", "AC Information"), true},
    {PageId::FloorHeatInformation, QT_TRANSLATE_NOOP("PageId", "Floor Heat Information"), true},
    {PageId::SensorInformation, QT_TRANSLATE_NOOP("PageId", "Sensor Information"), true},
    {PageId::HealthSensorInformation, QT_TRANSLATE_NOOP("PageId", "Health Sensor Information"), true},
    {PageId::MoodsInformation, QT_TRANSLATE_NOOP("PageId", "Moods Information"), true},
    {PageId::DiyCommand, QT_TRANSLATE_NOOP("PageId", "Diy Command"), true},
    {PageId::WaterManagerInformation, QT_TRANSLATE_NOOP("PageId", "Water Manager Information"), true},
    {PageId::PanelInformation, QT_TRANSLATE_NOOP("PageId", "Panel Information"), true},
    {PageId::VOQInformation, QT_TRANSLATE_NOOP("PageId", "VOQ Information"), true},
    {PageId::EnergyDetail, QT_TRANSLATE_NOOP("PageId", "Energy Detail"), false},
    {PageId::EnergyConsumption, QT_TRANSLATE_NOOP("PageId", "Energy Consumption"), false},
    {PageId::LightSchedule, QT_TRANSLATE_NOOP("PageId", "Light Schedule"), false},
    {PageId::ACSchedule, QT_TRANSLATE_NOOP("PageId", "AC Schedule"), false},
    {PageId::FloorHeatSchedule, QT_TRANSLATE_NOOP("PageId", "Floor Heat Schedule"), false},
    {PageId::ScheduleDetail, QT_TRANSLATE_NOOP("PageId", "Schedule Detail"), false},
    {PageId::Lighting, QT_TRANSLATE_NOOP("PageId", "Lighting"), false},
    {PageId::AC, QT_TRANSLATE_NOOP("PageId", "AC"), false},
    {PageId::FloorHeat, QT_TRANSLATE_NOOP("PageId", "Floor Heat"), false},
    {PageId::Security, QT_TRANSLATE_NOOP("PageId", "Security"), false},
    {PageId::SecurityZones, QT_TRANSLATE_NOOP("PageId", "Security Zones"), false},
    {PageId::SecurityLogs, QT_TRANSLATE_NOOP("PageId", "Security Logs"), false},
    {PageId::SecurityPanic, QT_TRANSLATE_NOOP("PageId", "Security Panic"), false},
    {PageId::EnergyMeter, QT_TRANSLATE_NOOP("PageId", "Energy Meter"), false},
    {PageId::Moods, QT_TRANSLATE_NOOP("PageId", "Moods"), false},
    {PageId::WeatherStation, QT_TRANSLATE_NOOP("PageId", "Weather Station"), false},
    {PageId::HealthSensor, QT_TRANSLATE_NOOP("PageId", "Health Sensor"), false},
    {PageId::WaterManager, QT_TRANSLATE_NOOP("PageId", "Water Manager"), false},
    {PageId::VOQ, QT_TRANSLATE_NOOP("PageId", "VOQ"), false},
};

// A page left out of the table is caught as well: were the last row missing, its slot would be
// zero-filled, its id would read as PageId::Home, which is 0, and 0 differs from the index 47.
constexpr bool rowsInEnumOrder()
{
    for (int i = 0; i < kPageIdCount; ++i) {
        if (int(kPageIds[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInEnumOrder(), "one row per page id, in the order of PageId");

// Indexes without a range check, so the id must be one of the enum's values; PageId::Setting, for
// example, is 3 and picks the fourth row.
const PageIdRow &row(PageId id)
{
    return kPageIds[int(id)];
}

} // namespace

const char *pageIdLiteral(PageId id)
{
    return row(id).literal;
}

QString pageIdText(PageId id)
{
    // The context must stay the "PageId" of the table's QT_TRANSLATE_NOOP marks; without a
    // translation Qt returns the literal itself.
    return QCoreApplication::translate("PageId", row(id).literal);
}

// Leaves id untouched when nothing matches. If two pages had the same translation, the earlier row
// would win. The comparison is case-sensitive, and a text made under another language matches only
// if both translations are equal.
bool findPageId(const QString &text, PageId &id)
{
    for (const PageIdRow &entry : kPageIds) {
        if (pageIdText(entry.id) == text) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

bool isLockedPage(PageId id)
{
    return row(id).locked;
}

bool isLockedPage(const QString &text)
{
    PageId id;
    // The order matters: id has no value until findPageId returns true, and && keeps it from being
    // read before that. An unknown text counts as not locked.
    return findPageId(text, id) && isLockedPage(id);
}
