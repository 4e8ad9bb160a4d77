#pragma once

#include "pages/operate/pagedeviceoperate.h"

// The Moods page: every room with moods, their tiles only (moods do not poll).
class PageDeviceOperateMoods : public PageDeviceOperate
{
    Q_OBJECT

public:
    PageDeviceOperateMoods(const QString &id, const QString &name, QWidget *parent = nullptr);
};
