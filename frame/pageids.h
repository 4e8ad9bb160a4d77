#pragma once

// Every page the main window can show, in the order its page factory compares
// them. The id of a page is the translated text of its literal; the display
// name shown as the title may differ (a room's name on "Operate Room").

#include <QString>

enum class PageId {
    Home,
    Message,
    Log,
    Setting,
    Rooms,
    View3D,
    OperateRoom,
    OperateRoom3DView,
    ProjectSetting,
    ProjectInformation,
    RoomsManager,
    EditRoom,
    MessageManager,
    MessageInformation,
    ChangeDeviceAddress,
    NetworkSetting,
    View3DManager,
    View3DSetting,
    About,
    LightInformation,
    ACInformation,
    FloorHeatInformation,
    SensorInformation,
    HealthSensorInformation,
    MoodsInformation,
    DiyCommand,
    WaterManagerInformation,
    PanelInformation,
    VOQInformation,
    EnergyDetail,
    EnergyConsumption,
    LightSchedule,
    ACSchedule,
    FloorHeatSchedule,
    ScheduleDetail,
    Lighting,
    AC,
    FloorHeat,
    Security,
    SecurityZones,
    SecurityLogs,
    SecurityPanic,
    EnergyMeter,
    Moods,
    WeatherStation,
    HealthSensor,
    WaterManager,
    VOQ,
};

constexpr int kPageIdCount = int(PageId::VOQ) + 1;

// The untranslated literal, e.g. "Operate Room".
const char *pageIdLiteral(PageId id);
// The page id as pages, tiles and the menu bar send it.
QString pageIdText(PageId id);
// The page whose translated id is exactly `text`; false for any other text.
bool findPageId(const QString &text, PageId &id);
// Pages behind the settings lock: the settings menu and everything reached from it.
bool isLockedPage(PageId id);
bool isLockedPage(const QString &text);
