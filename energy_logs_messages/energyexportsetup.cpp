/*
 * Installs a handler that runs the export dialog modally on the figures passed in and returns true
 * only when the dialog was accepted.
 */
#include "energy_logs_messages/energyexportsetup.h"

#include "energy_logs_messages/energyconsumptionexportdlg.h"
#include "pages/operate/pagedeviceoperateenergymeter.h"

void registerEnergyConsumptionExport()
{
    PageDeviceOperateEnergyMeter::setExportHandler([](const QList<EnergyMeterData> &figures) {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData(figures);
        dialog.initDlgCtrl();
        return dialog.exec() == QDialog::Accepted;
    });
}
