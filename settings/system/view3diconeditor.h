#pragma once

// Where the icons of one kind of a room's devices stand on the room's 3D view
// picture. The editor draws the picture, the room's name and a round icon per
// device at its stored corner; a left press takes the first icon under the
// pointer, moves drag it by its centre and the release stores its corner.
// The four kinds differ only in their member row: the devices listed, the
// table of positions, the icon image and whether an icon name is kept.

#include "frame/mydialog.h"
#include "settings/system/placedicon.h"

#include <QList>
#include <QString>

enum class View3DEditorKind {
    Lighting,
    AC,
    FloorHeat,
    SecurityZones,
};

class View3DIconEditor : public MyDialog
{
    Q_OBJECT

public:
    explicit View3DIconEditor(View3DEditorKind kind, QWidget *parent = nullptr);

    View3DEditorKind kind() const { return m_kind; }
    // Stores the picture's name and repaints.
    void setPicture(const QString &pictureName);
    // The room's picture, name and devices with their corners (a device
    // without a position row gets one at (0, 0)), then a repaint.
    void loadRoomView(int roomId);

    QString pictureName() const { return m_pictureName; }
    QString roomName() const { return m_roomName; }
    const QList<PlacedIcon> &icons() const { return m_icons; }
    // The image drawn in an icon of this kind.
    QString iconImagePath(const PlacedIcon &icon) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The first icon being dragged, or -1.
    int selectedIndex() const;

    View3DEditorKind m_kind;
    QString m_pictureName;
    QString m_roomName;
    QList<PlacedIcon> m_icons;
};
