#pragma once

#include "pages/operate/roomtab.h"

#include <QList>

class MoodItem;
class QtMaterialCanvas;
class QtMaterialGroupBox;
class TileGridLayout;

// The "Moods" tab of a room: one mood tile per mood, by mood id, in rows of
// 500-pixel tiles. Mood tiles poll nothing, so the tab has no refresh: being
// shown sends nothing and shows no status line.
class PageRoomOperateMoods : public RoomTab
{
    Q_OBJECT

public:
    explicit PageRoomOperateMoods(QWidget *parent = nullptr);

    void loadItems(int roomId) override;

    int roomId() const { return m_roomId; }
    QtMaterialGroupBox *groupBoxItems() const { return m_groupBoxItems; }
    // The tiles in the order they were added.
    QList<MoodItem *> tiles() const;

private:
    int m_roomId = 0;
    QtMaterialGroupBox *m_groupBoxItems = nullptr;
    TileGridLayout *m_grid = nullptr;
    QtMaterialCanvas *m_canvas = nullptr;
};
