#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The VOQ page: every room with VOQ points.
class PageDeviceOperateVOQ : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateVOQ(const QString &id, const QString &name, QWidget *parent = nullptr);
};
