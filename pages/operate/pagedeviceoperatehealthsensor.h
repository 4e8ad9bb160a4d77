#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Health Sensor page: every room with health sensors.
class PageDeviceOperateHealthSensor : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateHealthSensor(const QString &id, const QString &name, QWidget *parent = nullptr);
};
