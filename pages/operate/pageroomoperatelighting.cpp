/*
 * Supplies the lighting-specific parts of a room's switch tab: its category, texts and refresh
 * key, and what the header controls do. Each action ends in a signal on the global broadcast
 * socket, so this page neither switches a light nor opens another page itself.
 */
#include "pages/operate/pageroomoperatelighting.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/schedulegates.h"
#include "tiles/lighting_climate/lightitem.h"

PageRoomOperateLighting::PageRoomOperateLighting(QWidget *parent)
    : RoomSwitchSubPage(DeviceCategoryLighting, 100, tr("Refresh All Ligths Information"), tr("Light Schedule"),
                        "%d_lighting", parent)
{
}

void PageRoomOperateLighting::sendAllStatus(int state)
{
    emit g_broadcastSocket.signalsLightStatus(state);
}

void PageRoomOperateLighting::labelEnergy_pressed()
{
    // The room travels as text, so room 4 is passed as "4".
    emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::EnergyDetail), tr("Light Detail"),
                                                QString::number(roomId()), tr("0"));
}

void PageRoomOperateLighting::labelSchedule_pressed()
{
    // One light that supports schedules is enough: if the second of three does, the page opens
    // there and the third is not checked.
    const QList<LightItem *> lights = liveTiles<LightItem>(groupBoxItems());
    for (const LightItem *light : lights) {
        if (lightSupportsSchedule(light->record())) {
            emit g_broadcastSocket.signalsPageIdChanged(pageIdText(PageId::LightSchedule),
                                                        pageIdText(PageId::LightSchedule),
                                                        QString::number(roomId()), QString());
            return;
        }
    }
    // Reached when no light qualifies, which includes a room without lights.
    emit g_broadcastSocket.signalsInformation(tr("Your lights don't support the light schedule."));
}
