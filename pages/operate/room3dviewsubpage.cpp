#include "pages/operate/room3dviewsubpage.h"

#include "core/broadcastsocket.h"
#include "frame/refreshingctrl.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/common/view3ditem.h"

#include <QGridLayout>

Room3DViewSubPage::Room3DViewSubPage(View3DItem *overlay, const QString &refreshTooltip, const char *keyFormat,
                                     QWidget *parent)
    : MyWidget(parent)
    , m_keyFormat(keyFormat)
    , m_overlay(overlay)
{
    m_refreshingCtrl = new RefreshingCtrl;
    m_refreshingCtrl->hide();
    m_labelRefresh = createRefreshIcon(refreshTooltip);
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &Room3DViewSubPage::labelRefresh_pressed);
    connect(&timerFinish, &QTimer::timeout, this, &Room3DViewSubPage::finishRefresh);
    // The stop that halts every tile ends the watch too: its tiles will not finish.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &timerFinish, &QTimer::stop);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(m_refreshingCtrl, 0, 0);
    grid->addWidget(m_labelRefresh, 1, 0, Qt::AlignRight);
    grid->addWidget(m_overlay, 2, 0);
    grid->setRowStretch(2, 1);
    setLayout(grid);
}

QString Room3DViewSubPage::refreshKey() const
{
    return QString::asprintf(m_keyFormat, m_roomId);
}

void Room3DViewSubPage::loadRoom(int roomId)
{
    m_roomId = roomId;
    m_overlay->loadRoomView(roomId);
}

void Room3DViewSubPage::refresh()
{
    timerFinish.stop();
    m_refreshingCtrl->startRefresh(refreshKey());
    m_overlay->refresh();
    timerFinish.start(kRefreshStaggerMs);
}

void Room3DViewSubPage::finishRefresh()
{
    // Hidden by a tab or page change, whose stop has already closed the line.
    if (!isVisible()) {
        timerFinish.stop();
        return;
    }
    if (!m_overlay->isRefreshFinished())
        return;
    timerFinish.stop();
    // As on the room's own tabs, devices that did not answer are not reported as a success.
    int lost = 0;
    for (int i = 0; i < m_overlay->entryCount(); ++i) {
        if (m_overlay->entryTile(i)->isConnectionLost())
            ++lost;
    }
    if (lost == 0)
        m_refreshingCtrl->stopRefresh(true);
    else
        m_refreshingCtrl->stopRefreshWith(RefreshWatcher::lostText(lost, m_overlay->entryCount()));
}

void Room3DViewSubPage::labelRefresh_pressed()
{
    refresh();
}
