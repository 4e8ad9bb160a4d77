#pragma once

// The rows of a room's 3D view: its picture (tbl_3d_view_manager) and where
// each device's icon stands on it (tbl_3d_view_light, tbl_3d_air_conditioner,
// tbl_3d_view_sensor). The 3D view manager places the icons; the operating
// pages only read them, giving a room or device without a row one at its
// default. Every value is bound.

#include <QPoint>
#include <QString>

// The picture a room has before one is chosen for it.
inline const char *const kDefaultView3DPicture = "3d_view_01";

// The room's picture name; empty when the room has no row.
QString view3DPictureName(int roomId);
// The same, first giving a room without a row one with the default picture;
// the default, adding nothing, when the lookup failed.
QString ensureView3DPicture(int roomId);
// A new picture for the room's row (none is added); false when the update failed.
bool storeView3DPictureName(int roomId, const QString &name);

// The tables of icon positions, each keyed by its device number and the room.
enum class View3DIconTable {
    Light,  // by light_id
    Climate,  // by air_conditioner_no, air conditioners and floor heatings alike
    Sensor,  // by sensor_id
};

// The top left of a device's icon (xp1, yp1); a device without a row gets one
// at (0, 0), which is returned. A failed lookup gives (0, 0) and adds nothing.
QPoint view3DIconPosition(View3DIconTable table, int deviceKey, int roomId);
// A dropped icon's top left into its device's row (none is added); false when
// the update failed.
bool storeView3DIconPosition(View3DIconTable table, int deviceKey, int roomId, const QPoint &topLeft);
