#pragma once

#include "pages/operate/roomtab.h"

#include <QList>
#include <QString>

class PollingTile;
class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshWatcher;
class RefreshingCtrl;
class TileGridLayout;

// A tab of the room operation page: the device tiles of one category of a
// room in a scrolling grid, rebuilt from the project database for each room;
// a refresh starts the tiles 100 ms apart and a watcher ends the status line
// once all are done. The tiles are found again below the container, in the
// order they were added.
class RoomSubPage : public RoomTab
{
    Q_OBJECT

public:
    // Rebuilds the tiles for the room; starts no polling. May run while hidden.
    void loadItems(int roomId) override = 0;
    // Starts every tile, the k-th after k x 100 ms, under the room's refresh key.
    void refresh() override;

    int roomId() const { return m_roomId; }
    QString refreshKey() const;
    QList<PollingTile *> tiles() const;
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }
    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }
    QtMaterialGroupBox *groupBoxItems() const { return m_groupBoxItems; }
    RefreshWatcher *watcher() const { return m_watcher; }

public slots:
    void labelRefresh_pressed();

protected:
    // keyFormat: the refresh key with the room id for %d, e.g. "%d_lighting".
    RoomSubPage(const QString &refreshTooltip, const char *keyFormat, QWidget *parent);

    // Lays the sub-page out with the bar's own controls (null: none).
    void layOut(QGridLayout *header);
    // The room's tiles in place of the previous ones, in rows of 500-pixel tiles
    // across the sub-page's width, seen from the top.
    void showTiles(int roomId, const QList<PollingTile *> &tiles);
    // The room's tiles one per row, each as wide as the sub-page, seen from the top.
    void showTilesInColumn(int roomId, const QList<PollingTile *> &tiles);

private:
    const char *m_keyFormat;
    int m_roomId = 0;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QtMaterialGroupBox *m_groupBoxItems = nullptr;
    TileGridLayout *m_grid = nullptr;
    QGridLayout *m_column = nullptr;  // in place of m_grid once tiles stand one per row
    QtMaterialCanvas *m_canvas = nullptr;
    RefreshWatcher *m_watcher = nullptr;
};
