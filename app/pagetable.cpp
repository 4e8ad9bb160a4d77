/*
 * Pairs each listed page id with the function that creates its page, so that the window code can
 * be handed the pages as data. Nothing is built here: a row holds the address of a createPage
 * instantiation, and a page exists only once that function is called. main() passes the returned
 * table to MainWindow::setPageTable before it constructs the MainWindow, and that order must stay,
 * so that the window finds the table in place. The page headers are included here rather than in
 * the header, which keeps main() and other users of the table from depending on each page class.
 */
#include "app/pagetable.h"

#include "moods/pagesettingroommanagermoodsdiycommand.h"
#include "moods/pagesettingroommanagermoodsinformation.h"
#include "energy_logs_messages/pageenergyconsumption.h"
#include "energy_logs_messages/pageenergydetail.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/pagemessage.h"
#include "energy_logs_messages/pagesettingmessagemanager.h"
#include "energy_logs_messages/pagesettingmessagemanagermessageinformation.h"
#include "pages/operate/pagedeviceoperateac.h"
#include "pages/operate/pagedeviceoperatefloorheat.h"
#include "pages/operate/pagedeviceoperatelighting.h"
#include "pages/operate/pagedeviceoperatemoods.h"
#include "pages/operate/pagedeviceoperateenergymeter.h"
#include "pages/operate/pagedeviceoperatehealthsensor.h"
#include "pages/operate/pagedeviceoperatesecurity.h"
#include "pages/operate/pagedeviceoperatevoq.h"
#include "pages/operate/pagedeviceoperatewatermanager.h"
#include "pages/operate/pagedeviceoperateweatherstation.h"
#include "pages/operate/page3dview.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pageroomoperate3dview.h"
#include "pages/operate/pagerooms.h"
#include "schedules_security/pagescheduleac.h"
#include "schedules_security/pagescheduledetail.h"
#include "schedules_security/pageschedulefloorheat.h"
#include "schedules_security/pageschedulelight.h"
#include "schedules_security/pagesecuritylogs.h"
#include "schedules_security/pagesecuritypanic.h"
#include "schedules_security/pagesecurityzones.h"
#include "settings/rooms/pagesettingroommanager.h"
#include "settings/rooms/pagesettingroommanageracinformation.h"
#include "settings/rooms/pagesettingroommanageredit.h"
#include "settings/rooms/pagesettingroommanagerlightinginformation.h"
#include "settings/rooms/pagesettingroommanagerpanelinformation.h"
#include "settings/rooms/pagesettingroommanagervoqinformation.h"

// One row per page whose class exists, e.g.
//     {PageId::Home, &createPage<PageHome>},
// (the page's header included above). The list of ids, and the order the
// factory compares them in, is PageId's.
PageTable applicationPageTable()
{
    // The address-of makes the difference between naming a creator and running it:
    // &createPage<PageHome> instantiates the template for PageHome but constructs no widget, so
    // this function can run before any window exists. Each id stands in one row, and each class
    // too; keep it so when adding a page. The compiler does not check that id and class belong
    // together, since the second column has the same type in each row: PageId::AC beside
    // createPage<PageDeviceOperateFloorHeat> would build and open the wrong page. Similar ids need
    // care, as Lighting, LightSchedule and LightInformation lead to three different classes.
    return {
        {PageId::Home, &createPage<PageHome>},
        {PageId::Rooms, &createPage<PageRooms>},
        {PageId::OperateRoom, &createPage<PageRoomOperate>},
        {PageId::View3D, &createPage<Page3DView>},
        {PageId::OperateRoom3DView, &createPage<PageRoomOperate3DView>},
        {PageId::Lighting, &createPage<PageDeviceOperateLighting>},
        {PageId::AC, &createPage<PageDeviceOperateAC>},
        {PageId::FloorHeat, &createPage<PageDeviceOperateFloorHeat>},
        {PageId::Security, &createPage<PageDeviceOperateSecurity>},
        {PageId::EnergyMeter, &createPage<PageDeviceOperateEnergyMeter>},
        {PageId::WeatherStation, &createPage<PageDeviceOperateWeatherStation>},
        {PageId::HealthSensor, &createPage<PageDeviceOperateHealthSensor>},
        {PageId::WaterManager, &createPage<PageDeviceOperateWaterManager>},
        {PageId::VOQ, &createPage<PageDeviceOperateVOQ>},
        {PageId::Moods, &createPage<PageDeviceOperateMoods>},
        {PageId::ACSchedule, &createPage<PageScheduleAC>},
        {PageId::FloorHeatSchedule, &createPage<PageScheduleFloorHeat>},
        {PageId::ScheduleDetail, &createPage<PageScheduleDetail>},
        {PageId::LightSchedule, &createPage<PageScheduleLight>},
        {PageId::MoodsInformation, &createPage<PageSettingRoomManagerMoodsInformation>},
        {PageId::DiyCommand, &createPage<PageSettingRoomManagerMoodsDiyCommand>},
        {PageId::SecurityZones, &createPage<PageSecurityZones>},
        {PageId::SecurityLogs, &createPage<PageSecurityLogs>},
        {PageId::SecurityPanic, &createPage<PageSecurityPanic>},
        {PageId::EnergyConsumption, &createPage<PageEnergyConsumption>},
        {PageId::EnergyDetail, &createPage<PageEnergyDetail>},
        {PageId::Log, &createPage<PageLog>},
        {PageId::Message, &createPage<PageMessage>},
        {PageId::MessageManager, &createPage<PageSettingMessageManager>},
        {PageId::MessageInformation, &createPage<PageSettingMessageManagerMessageInformation>},
        {PageId::RoomsManager, &createPage<PageSettingRoomManager>},
        {PageId::EditRoom, &createPage<PageSettingRoomManagerEdit>},
        {PageId::VOQInformation, &createPage<PageSettingRoomManagerVOQInformation>},
        {PageId::ACInformation, &createPage<PageSettingRoomManagerACInformation>},
        {PageId::PanelInformation, &createPage<PageSettingRoomManagerPanelInformation>},
        {PageId::LightInformation, &createPage<PageSettingRoomManagerLightingInformation>},
    };
}
