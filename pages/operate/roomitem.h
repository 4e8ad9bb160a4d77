#pragma once

#include "core/energymeterdata.h"
#include "material/elidinglabel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

struct CategoryRows;
class PollingTile;
class QtMaterialCanvas;
class QtMaterialGroupBox;

// The band of one room on a category page: 400 pixels high, the room's
// picture behind its "region-floor-room" title (cut from the region first) and a row of the room's tiles
// of one category that scrolls sideways. It builds the tiles when made, and
// again when refilled for a new entry of its page; a refresh starts them 100 ms
// apart. A pending start is dropped when every refresh stops or the group is
// hidden, and does not run while it is not shown.
class RoomItem : public QWidget
{
    Q_OBJECT

public:
    // place: the room's region, floor and room names; pictureName: its picture's name;
    // category: a DeviceCategory, any other code shows no tiles; rows: the
    // category's rows of every room when the page read them, else none.
    RoomItem(int roomId, const QStringList &place, const QString &pictureName, int category,
             const CategoryRows &rows, QWidget *parent = nullptr);
    // The same under the room's names and picture as they are now.
    RoomItem(int roomId, int category, QWidget *parent = nullptr);

    // Whether the band stands as a new one would: scrolled to its start, its
    // scroll bar faded out and not moving. Only such a band is refilled.
    bool canRefill() const;
    // Shows the room as a new band made now would: caption and picture given
    // anew, the tiles discarded and made again from the room's rows. Making the
    // band itself again costs as much as its tiles, for nothing a user could see.
    // Cheapest while the band is not on screen: its tiles then leave and appear
    // with it rather than one by one.
    void refill(const QStringList &place, const QString &pictureName, const CategoryRows &rows);

    // Stops a pending start, then starts the tiles after ms (at once for 0 or less).
    void startRefreshDelayed(int ms);
    // Every tile has finished its refresh (true without tiles, and for tiles
    // that poll nothing).
    bool isRefreshFinished() const;
    // The figures of the group's energy meter for the consumption export;
    // empty for any other category and without a meter.
    QList<EnergyMeterData> energyMeterData() const;

    int roomId() const { return m_roomId; }
    int category() const { return m_category; }
    QString pictureName() const { return m_pictureName; }
    ElidingLabel *title() const { return m_title; }
    QtMaterialGroupBox *tileBox() const { return m_tileBox; }
    // The tiles of the category, in the order they were made (discarded ones left out).
    QList<PollingTile *> tiles() const;
    bool isStartPending() const { return m_refreshTimer.isActive(); }
    // Milliseconds until the pending start; -1 when none is pending.
    int pendingStartMs() const { return m_refreshTimer.remainingTime(); }

protected:
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void startRefresh();
    // The delayed start, dropped when the group is not shown by then.
    void startRefreshIfShown();

private:
    // Makes the category's tiles and places them.
    void loadItems(const CategoryRows &rows);

    int m_roomId;
    int m_category;
    QString m_pictureName;
    QTimer m_refreshTimer;
    ElidingLabel *m_title = nullptr;
    QtMaterialGroupBox *m_tileBox = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
    // Every tile of the last loadItems (mood tiles poll nothing).
    QList<QPointer<QWidget>> m_madeTiles;
};
