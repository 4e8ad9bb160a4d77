#pragma once

#include "core/energymeterdata.h"
#include "pages/operate/pagedeviceoperate.h"

#include <QList>

#include <functional>

class QtMaterialLabel;

// The Energy Meter page: every room with an energy meter, and the export of
// their consumption figures. The export is refused while any room group still
// refreshes and when no group has figures; otherwise the figures, room group
// by room group in the page's order, go to the export handler.
class PageDeviceOperateEnergyMeter : public PageDeviceOperate
{
    Q_OBJECT

public:
    // Shows the consumption export for the figures; true when the user exported.
    using ExportHandler = std::function<bool(const QList<EnergyMeterData> &)>;

    PageDeviceOperateEnergyMeter(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The export dialog belongs to a higher layer, which hands itself in here.
    static void setExportHandler(const ExportHandler &handler);

    QtMaterialLabel *labelEnergyConsumption() const { return m_labelEnergyConsumption; }

private slots:
    void labelEnergyConsumption_pressed();

private:
    QtMaterialLabel *m_labelEnergyConsumption = nullptr;
};
