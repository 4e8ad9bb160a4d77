#pragma once

#include "schedules_security/pagescheduleclimate.h"

// The page "AC Schedule": the schedules of an air conditioner channel.
class PageScheduleAC : public PageScheduleClimate
{
    Q_OBJECT

public:
    PageScheduleAC(const QString &id, const QString &name, QWidget *parent = nullptr);

public slots:
    void slotsACScheduleEdit(schedule _schedule);

protected:
    void connectTile(ScheduleACItem *tile) override;
};
