#pragma once

#include "frame/mydialog.h"
#include "pages/operate/devicecategory.h"

#include <array>

class QtMaterialTabs;
class RoomSubPage;
class RoomTab;

// "Operate Room": the devices of one room, one tab per device category the
// room has, in category order, each showing that category's sub-page. Entered
// with the room id and "1" it rebuilds for the room and refreshes the first
// tab; with "0" (Back) it keeps its tabs and tiles, idle until a tab is chosen.
class PageRoomOperate : public MyDialog
{
    Q_OBJECT

public:
    PageRoomOperate(const QString &id, const QString &name, QWidget *parent = nullptr);

    int roomId() const { return m_roomId; }
    QtMaterialTabs *tabs() const { return m_tabs; }
    // The page under a category's tab; null while the category has none yet.
    RoomTab *tab(int category) const;
    // The same when it is a refreshing sub-page of device tiles.
    RoomSubPage *subPage(int category) const;

public slots:
    void slotsPageEnter(QString roomId, QString resetTabs);
    void currentChanged(int index);

private:
    int m_roomId = 0;
    QtMaterialTabs *m_tabs = nullptr;
    std::array<RoomTab *, kDeviceCategoryCount> m_subPages{};
};
