#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Water Manager page: every room with a water manager.
class PageDeviceOperateWaterManager : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateWaterManager(const QString &id, const QString &name, QWidget *parent = nullptr);
};
