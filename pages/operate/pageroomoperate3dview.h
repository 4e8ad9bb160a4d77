#pragma once

#include "frame/mydialog.h"

#include <array>

class QtMaterialTabs;
class Room3DViewSubPage;

// "Operate Room 3D View": one room on its picture, a tab for each of Lighting,
// AC, Floor Heat and Security Zones that the room has devices of, each showing
// those devices on the picture. Rebuilt on every entry (the room id is the
// first parameter); the first tab is shown and refreshed.
class PageRoomOperate3DView : public MyDialog
{
    Q_OBJECT

public:
    PageRoomOperate3DView(const QString &id, const QString &name, QWidget *parent = nullptr);

    enum Tab { Lighting, AC, FloorHeat, SecurityZones, TabCount };

    int roomId() const { return m_roomId; }
    QtMaterialTabs *tabs() const { return m_tabs; }
    Room3DViewSubPage *subPage(Tab tab) const { return m_subPages[size_t(tab)]; }
    // The translated text of a tab.
    static QString tabText(Tab tab);

public slots:
    void slotsPageEnter(QString roomId);
    void currentChanged(int index);

private:
    int m_roomId = 0;
    QtMaterialTabs *m_tabs = nullptr;
    std::array<Room3DViewSubPage *, TabCount> m_subPages{};
};
