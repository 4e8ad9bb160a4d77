#pragma once

#include "core/schedule.h"
#include "frame/dynamicwidget.h"

class QtMaterialLabel;

// One schedule entry of an air conditioner or floor heating: its set
// temperature, time of day, weekdays and on/off. A press edits it in an
// ACScheduleDlg; an accepted edit (update or delete) is shown and handed to
// the page, which writes it to the device.
class ScheduleACItem : public DynamicWidget
{
    Q_OBJECT

public:
    ScheduleACItem(schedule entry, int temperatureUnit, QWidget *parent = nullptr);

    schedule entry() const { return m_entry; }
    QString temperatureText() const;
    QString timeText() const;
    QString repeatText() const;
    // The on/off picture's resource path.
    QString onOffPicture() const { return m_onOffPicture; }

signals:
    void signalsACScheduleEdit(schedule _schedule);

private slots:
    void slotsPressed();
    void updateStatus();

private:
    schedule m_entry;
    int m_temperatureUnit;
    QString m_onOffPicture;
    QtMaterialLabel *m_temperature = nullptr;
    QtMaterialLabel *m_time = nullptr;
    QtMaterialLabel *m_repeat = nullptr;
    QtMaterialLabel *m_onOff = nullptr;
};
