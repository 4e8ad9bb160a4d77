#pragma once

// "Rooms Manager": every room of the project as a tile captioned
// region-floor-room, then the add tile. A tile opens "Edit Room" on its first
// tab; its delete button removes the room and all in it after a question.

#include "frame/mydialog.h"

#include <functional>

class QtMaterialGroupBox;
class TileGridLayout;

class PageSettingRoomManager : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManager(const QString &id, const QString &name, QWidget *parent = nullptr);

    TileGridLayout *grid() const { return m_grid; }
    void loadRooms();

    // Test seams: the delete question (true for Ok) and the add dialog (true
    // when it added a room); by default the modal boxes.
    void setDeleteQuestion(std::function<bool(const QString &text)> ask) { m_ask = std::move(ask); }
    void setAddDialog(std::function<bool()> add) { m_add = std::move(add); }

public slots:
    void slotsPageEnter();
    void slotsEdit(int type, int id);
    void slotsDelete(int type, int id);

private:
    QtMaterialGroupBox *m_box = nullptr;
    TileGridLayout *m_grid = nullptr;
    std::function<bool(const QString &)> m_ask;
    std::function<bool()> m_add;
};
