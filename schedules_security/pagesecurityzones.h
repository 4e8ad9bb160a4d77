#pragma once

#include "frame/mydialog.h"

#include <QList>

class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshWatcher;
class RefreshingCtrl;
class SecuritySensorItem;
class TileGridLayout;

// "Security Zones": one sensor tile per security sensor of a room, by
// sensor_id, in rows of 192-pixel tiles across the page. Every entry builds
// the tiles anew and refreshes them, the n-th n x 100 ms after the first; the
// refresh icon refreshes the tiles as they stand.
class PageSecurityZones : public MyDialog
{
    Q_OBJECT

public:
    PageSecurityZones(const QString &id, const QString &name, QWidget *parent = nullptr);

    void buildSensorItems(int roomId);
    void refresh() override;

    int roomId() const { return m_roomId; }
    QList<SecuritySensorItem *> sensorItems() const;
    TileGridLayout *tileGrid() const { return m_grid; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }
    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }

public slots:
    void slotsPageEnter(QString roomId);
    void labelRefresh_pressed();

private:
    int m_roomId = 0;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QtMaterialGroupBox *m_groupBox = nullptr;
    TileGridLayout *m_grid = nullptr;
    RefreshWatcher *m_watcher = nullptr;
};
