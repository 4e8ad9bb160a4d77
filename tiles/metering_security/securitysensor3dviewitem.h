#pragma once

#include "core/sensorrecord.h"
#include "tiles/common/view3ditemof.h"
#include "tiles/metering_security/securitysensoritem.h"

// The room's security sensors on its 3D view: each disc shows the sensor's
// picture in the colour set of its state, "secure", "not secure" or
// "unknown", and the name. The states are those the hidden tiles hold when
// the overlay paints.
class SecuritySensor3DViewItem : public View3DItemOf<SensorRecord, SecuritySensorItem>
{
    Q_OBJECT

public:
    explicit SecuritySensor3DViewItem(QWidget *parent = nullptr);

protected:
    void loadEntries(int roomId) override;
    void paintEntry(QPainter &painter, int index, const QRect &square) const override;
};
