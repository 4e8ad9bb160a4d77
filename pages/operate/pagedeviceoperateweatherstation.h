#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Weather Station page: every room with a weather station.
class PageDeviceOperateWeatherStation : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateWeatherStation(const QString &id, const QString &name, QWidget *parent = nullptr);
};
