#include "app/pagetable.h"

#include "energy_logs_messages/pagelog.h"
#include "pages/operate/pagedeviceoperateac.h"
#include "pages/operate/pagedeviceoperatefloorheat.h"
#include "pages/operate/pagedeviceoperatelighting.h"
#include "pages/operate/pagehome.h"
#include "pages/operate/pageroomoperate.h"
#include "pages/operate/pagerooms.h"

// One row per page whose class exists, e.g.
//     {PageId::Home, &createPage<PageHome>},
// (the page's header included above). The list of ids, and the order the
// factory compares them in, is PageId's.
PageTable applicationPageTable()
{
    return {
        {PageId::Home, &createPage<PageHome>},
        {PageId::Rooms, &createPage<PageRooms>},
        {PageId::OperateRoom, &createPage<PageRoomOperate>},
        {PageId::Lighting, &createPage<PageDeviceOperateLighting>},
        {PageId::AC, &createPage<PageDeviceOperateAC>},
        {PageId::FloorHeat, &createPage<PageDeviceOperateFloorHeat>},
        {PageId::Log, &createPage<PageLog>},
    };
}
