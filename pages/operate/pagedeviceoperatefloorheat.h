#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Floor Heat page: every room with floor heatings, with All Off / All On for them.
class PageDeviceOperateFloorHeat : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateFloorHeat(const QString &id, const QString &name, QWidget *parent = nullptr);
};
