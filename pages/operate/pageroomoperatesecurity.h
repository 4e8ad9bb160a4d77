#pragma once

#include "pages/operate/roomsubpage.h"

#include <QColor>

class SecurityItem;

// The "Security" tab of a room: the room's one security zone tile across the
// width, under the refresh key "%d_security".
class PageRoomOperateSecurity : public RoomSubPage
{
    Q_OBJECT

public:
    explicit PageRoomOperateSecurity(QWidget *parent = nullptr);

    void loadItems(int roomId) override;

    // The room's security zone tile, from its first tbl_security row, or from
    // a record of zeros when the room has only sensors; none without either.
    static SecurityItem *createTile(int roomId, const QColor &background);
};
