#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The AC page: every room with air conditioners, with All Off / All On for them.
class PageDeviceOperateAC : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateAC(const QString &id, const QString &name, QWidget *parent = nullptr);
};
