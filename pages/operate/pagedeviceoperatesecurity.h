#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Security page: every room with a security module or, without one, security sensors.
class PageDeviceOperateSecurity : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateSecurity(const QString &id, const QString &name, QWidget *parent = nullptr);
};
