#pragma once

#include "frame/mydialog.h"

#include <QList>

class AllSwitchCtrl;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshWatcher;
class RefreshingCtrl;
class RoomItem;

// A category page: one room group per room that has devices of the page's
// category, in one column by region, floor and room, rebuilt on every entry
// and refreshed as a whole: the i-th group starts i x 100 ms after the first
// and a watcher ends the status line once every tile is done. A page whose
// tiles poll nothing has only its content: no status line, refresh icon or
// refresh.
class PageDeviceOperate : public MyDialog
{
    Q_OBJECT

public:
    // A fresh refresh of every room group under the page's key (none on a
    // page without refresh).
    void refresh() override;

    int category() const { return m_category; }
    QList<RoomItem *> roomItems() const;
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }
    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }
    QtMaterialGroupBox *contentBox() const { return m_contentBox; }
    RefreshWatcher *watcher() const { return m_watcher; }
    // The page-wide switch; null on a page without one.
    AllSwitchCtrl *allSwitch() const { return m_allSwitch; }
    // Status line, refresh icon and watcher; all null on a page without refresh.
    bool hasRefresh() const { return m_watcher != nullptr; }

public slots:
    void slotsPageEnter();
    void labelRefresh_pressed();

protected:
    // refreshKey: the untranslated key under which the status line keeps the
    // page's last refresh; null for a page without refresh. onValue: what the
    // page-wide switch sends for All On; 0 gives the page no switch.
    // barControl: the page's own control at the left of the refresh icon, if
    // any (a page has it or the switch).
    PageDeviceOperate(const QString &id, const QString &name, QWidget *parent, int category, const char *refreshKey,
                      const QString &refreshTooltip, int onValue, QWidget *barControl = nullptr);

    // The control given to the constructor (or the switch); null when none.
    QWidget *barControl() const { return m_barControl; }

private:
    // The groups of the rooms that meet the page's condition, in place of the old ones.
    void loadRooms();
    void sendAllStatus(int state);

    int m_category;
    const char *m_refreshKey;
    AllSwitchCtrl *m_allSwitch = nullptr;
    QWidget *m_barControl = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialGroupBox *m_contentBox = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
    RefreshWatcher *m_watcher = nullptr;
};
