/*
 * Puts an energy label, an all-tiles switch and a schedule label into the header of a room page
 * and leaves the reactions to subclass hooks. A toggle of the switch goes by signal to
 * sendAllStatus, a press on a label through the event filter to its pressed hook. The constructor
 * adds no tiles; they come with loadItems.
 */
#include "pages/operate/roomswitchsubpage.h"

#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/allswitchctrl.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/pagelayout.h"

#include <QEvent>
#include <QGridLayout>

RoomSwitchSubPage::RoomSwitchSubPage(int category, int onValue, const QString &refreshTooltip,
                                     const QString &scheduleTooltip, const char *keyFormat, QWidget *parent)
    : RoomSubPage(refreshTooltip, keyFormat, parent)
    , m_category(category)
{
    m_labelEnergy = createPictureLabel(tr(":/myImages/png/icon-battery-100.png"), 64, 36, tr("Energy Consumption"));
    m_allSwitch = new AllSwitchCtrl(onValue);
    m_labelSchedule = createPictureLabel(tr(":/myImages/png/icon-rooms-timer.png"), 36, 36, scheduleTooltip);
    m_labelEnergy->installEventFilter(this);
    m_labelSchedule->installEventFilter(this);
    connect(m_allSwitch, &AllSwitchCtrl::toggled, this, &RoomSwitchSubPage::sendAllStatus);

    QGridLayout *header = createHeaderGrid();
    header->addWidget(m_labelEnergy, 0, 0);
    header->addWidget(m_allSwitch, 0, 1);
    header->addWidget(m_labelSchedule, 0, 2);
    header->setColumnStretch(3, 1);
    layOut(header);
}

void RoomSwitchSubPage::loadItems(int roomId)
{
    m_allSwitch->reset();
    showTiles(roomId, createDeviceTiles(roomId, m_category));
}

bool RoomSwitchSubPage::eventFilter(QObject *watched, QEvent *event)
{
    // Both labels are our children: gone with us. A press navigates.
    if (isPress(event)) {
        // The handler may leave this page destroyed. When the helper returns false, the function
        // ends at once with true, so neither the members nor the base filter are touched.
        if (watched == m_labelEnergy && !outlivesHandlers(watched, event, [this] { labelEnergy_pressed(); }))
            return true;
        if (watched == m_labelSchedule && !outlivesHandlers(watched, event, [this] { labelSchedule_pressed(); }))
            return true;
    }
    return RoomSubPage::eventFilter(watched, event);
}
