#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Lighting page: every room with lights, with All Off / All On for them.
class PageDeviceOperateLighting : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateLighting(const QString &id, const QString &name, QWidget *parent = nullptr);
};
