/*
 * Adds an export label to the energy meter page and sends the figures of its room groups to one
 * handler shared by all instances. A press first checks that no group is still refreshing, then
 * gathers the figures, and only then looks for the handler. Each stop on the way ends the press
 * without exporting.
 */
#include "pages/operate/pagedeviceoperateenergymeter.h"

#include "core/broadcastsocket.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"
#include "pages/operate/roomitem.h"

#include <QDebug>

namespace {

// The function-local static is built on first use, so a handler can be installed before any page
// exists.
PageDeviceOperateEnergyMeter::ExportHandler &exportHandler()
{
    static PageDeviceOperateEnergyMeter::ExportHandler handler;
    return handler;
}

} // namespace

PageDeviceOperateEnergyMeter::PageDeviceOperateEnergyMeter(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryEnergyMeter,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_energy_meters"),
                        tr("Refresh All Energy Meters Information"), 0,
                        createPictureLabel(tr(":/myImages/png/icon-battery-100.png"), 64, 36,
                                           tr("Energy Consumption Export")))
{
    // The cast relies on barControl() returning the picture label passed to the base constructor
    // above.
    m_labelEnergyConsumption = static_cast<QtMaterialLabel *>(barControl());
    connect(m_labelEnergyConsumption, &QtMaterialLabel::signalsPressed, this,
            &PageDeviceOperateEnergyMeter::labelEnergyConsumption_pressed);
}

void PageDeviceOperateEnergyMeter::setExportHandler(const ExportHandler &handler)
{
    exportHandler() = handler;
}

void PageDeviceOperateEnergyMeter::labelEnergyConsumption_pressed()
{
    const QList<RoomItem *> groups = roomItems();
    // One busy group ends the press before any figures are gathered, so a half-refreshed set is
    // not exported.
    for (const RoomItem *group : groups) {
        if (!group->isRefreshFinished()) {
            emit g_broadcastSocket.signalsInformation(tr("Refreshing...,please wait for moment."));
            return;
        }
    }
    QList<EnergyMeterData> figures;
    for (const RoomItem *group : groups)
        figures << group->energyMeterData();
    if (figures.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("No energy consumption information."));
        return;
    }
    // Calling an empty std::function throws, so a handler that was never set has to be caught
    // here.
    if (!exportHandler()) {
        qDebug() << "Error: no energy consumption export.";
        return;
    }
    // A handler returning false, when the user did not export, gets no message.
    if (exportHandler()(figures))
        emit g_broadcastSocket.signalsInformation(tr("Export successfully"));
}
