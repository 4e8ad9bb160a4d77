#pragma once

#include "core/airconditionerrecord.h"
#include "tiles/common/view3ditemof.h"
#include "tiles/lighting_climate/floorheatitem.h"

// The room's floor heatings (numbers 2 and 3) on its 3D view: each icon shows
// the power picture, "OFF" or the set temperature, and the name.
class FloorHeat3DViewItem : public View3DItemOf<AirConditionerRecord, FloorHeatItem>
{
    Q_OBJECT

public:
    explicit FloorHeat3DViewItem(QWidget *parent = nullptr);

    // The icon's status line for the record.
    static QString statusText(const AirConditionerRecord &record);

protected:
    void loadEntries(int roomId) override;
    void paintEntry(QPainter &painter, int index, const QRect &square) const override;
};
