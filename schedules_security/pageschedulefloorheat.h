#pragma once

#include "schedules_security/pagescheduleclimate.h"

// The page "Floor Heat Schedule": the schedules of a floor heating channel.
class PageScheduleFloorHeat : public PageScheduleClimate
{
    Q_OBJECT

public:
    PageScheduleFloorHeat(const QString &id, const QString &name, QWidget *parent = nullptr);

public slots:
    void slotsFHScheduleEdit(schedule _schedule);

protected:
    void connectTile(ScheduleACItem *tile) override;
};
