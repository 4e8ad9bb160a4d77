#pragma once

#include "core/airconditionerrecord.h"
#include "tiles/common/view3ditemof.h"
#include "tiles/lighting_climate/acitem.h"

// The room's air conditioners (numbers 0 and 1) on its 3D view: each icon
// shows the power picture, "OFF", "FAN" or the set temperature of the mode,
// and the name.
class AC3DViewItem : public View3DItemOf<AirConditionerRecord, ACItem>
{
    Q_OBJECT

public:
    explicit AC3DViewItem(QWidget *parent = nullptr);

    // The icon's status line for the record.
    static QString statusText(const AirConditionerRecord &record);

protected:
    void loadEntries(int roomId) override;
    void paintEntry(QPainter &painter, int index, const QRect &square) const override;
};
