#pragma once

#include "frame/mywidget.h"

#include <QTimer>

class QtMaterialLabel;
class RefreshingCtrl;
class View3DItem;

// A tab of a room's 3D view: the overlay that shows one kind of the room's
// devices on the room's picture, under a refresh status line and a refresh
// icon. A refresh starts the overlay's own and a 100 ms watcher ends the
// status line once the overlay has finished, under the refresh key that the
// room's operation page uses for the same kind.
class Room3DViewSubPage : public MyWidget
{
    Q_OBJECT

public:
    // The overlay's picture and devices for the room; starts no polling.
    void loadRoom(int roomId);
    void refresh() override;

    int roomId() const { return m_roomId; }
    QString refreshKey() const;
    View3DItem *overlay() const { return m_overlay; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }
    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }
    bool isWatching() const { return timerFinish.isActive(); }

public slots:
    void finishRefresh();
    void labelRefresh_pressed();

protected:
    // keyFormat: the refresh key with the room id for %d, e.g. "%d_lighting".
    // The sub-page takes the overlay over.
    Room3DViewSubPage(View3DItem *overlay, const QString &refreshTooltip, const char *keyFormat, QWidget *parent);

private:
    const char *m_keyFormat;
    int m_roomId = 0;
    View3DItem *m_overlay;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QTimer timerFinish;
};
