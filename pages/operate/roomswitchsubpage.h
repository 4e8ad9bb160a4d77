#pragma once

#include "pages/operate/roomsubpage.h"

class AllSwitchCtrl;

// The room sub-pages of lights and climate devices: besides the refresh, a bar
// with the room's energy consumption of the category, All Off / All On for
// the shown tiles and the category's device schedules.
class RoomSwitchSubPage : public RoomSubPage
{
    Q_OBJECT

public:
    // The switch back to off, then the room's tiles of the category.
    void loadItems(int roomId) override;

    AllSwitchCtrl *allSwitch() const { return m_allSwitch; }
    QtMaterialLabel *labelEnergy() const { return m_labelEnergy; }
    QtMaterialLabel *labelSchedule() const { return m_labelSchedule; }

protected:
    // onValue: what All On sends (the All Off value is 0).
    RoomSwitchSubPage(int category, int onValue, const QString &refreshTooltip, const QString &scheduleTooltip,
                      const char *keyFormat, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Sends the switch's new state to every shown tile.
    virtual void sendAllStatus(int state) = 0;
    virtual void labelEnergy_pressed() = 0;
    virtual void labelSchedule_pressed() = 0;

private:
    int m_category;
    AllSwitchCtrl *m_allSwitch = nullptr;
    QtMaterialLabel *m_labelEnergy = nullptr;
    QtMaterialLabel *m_labelSchedule = nullptr;
};
