/*
 * Loads a room's devices of one kind as icons, paints them over the room's picture and lets the
 * left button drag them. A table row picked by the kind supplies the device list, the position
 * table and the image source, so the event handlers need no case per kind. Loading fills the icon
 * list; press, move and release then work on that list through its selected flag, and of these
 * only the release writes a corner to storage. Painting reads the same list, so a change shows
 * once update() has led to a repaint.
 */
#include "settings/system/view3diconeditor.h"

#include "core/fixedtext.h"
#include "frame/view3dlook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"
#include "storage/climaterows.h"
#include "storage/lightrows.h"
#include "storage/roomplacerows.h"
#include "storage/securityrows.h"
#include "storage/view3drows.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Side of the device image. With the offsets used in paintEvent it covers 22 to 57 across and 10
// to 45 down within the icon's square.
constexpr int kImageSize = 36;

// Does not set the corner: loadRoomView fills it in afterwards from the position table. The icon
// name is empty for the climate kinds, whose image does not depend on it.
PlacedIcon placedIcon(int deviceKey, int roomId, const QString &name, const QString &iconName = QString())
{
    PlacedIcon icon;
    icon.deviceKey = deviceKey;
    icon.roomId = roomId;
    copyToField(icon.name, name);
    copyToField(icon.iconName, iconName);
    return icon;
}

// Takes the icon name stored for the on state, whatever state the light is in now.
QList<PlacedIcon> lightIcons(int roomId)
{
    // Main rows only: a colour light on several channels is one icon.
    QList<PlacedIcon> icons;
    for (const LightRecord &light : roomLights(roomId)) {
        icons << placedIcon(light.light_id, light.room_id, fieldText(light.light_remark),
                            fieldText(light.icon_name_of_light_on));
    }
    return icons;
}

// The unit number is the device key. Air conditioners have 0 and 1 and floor heating 2 and 3, so
// both kinds can share one position table without their keys meeting.
QList<PlacedIcon> climateIcons(int roomId, bool floorHeating)
{
    QList<PlacedIcon> icons;
    for (const AirConditionerRecord &unit : roomClimateDevices(roomId, floorHeating))
        icons << placedIcon(unit.air_conditioner_no, unit.room_id, fieldText(unit.remark));
    return icons;
}

// A function of the room alone, because EditorMember holds a pointer of that signature, which
// climateIcons with its second argument does not fit.
QList<PlacedIcon> acIcons(int roomId)
{
    return climateIcons(roomId, false);
}

QList<PlacedIcon> floorHeatIcons(int roomId)
{
    return climateIcons(roomId, true);
}

QList<PlacedIcon> sensorIcons(int roomId)
{
    QList<PlacedIcon> icons;
    for (const SensorRecord &sensor : roomSensors(roomId)) {
        icons << placedIcon(sensor.sensor_id, sensor.room_id, fieldText(sensor.sensor_remark),
                            fieldText(sensor.icon_name));
    }
    return icons;
}

// What sets one kind of editor apart.
struct EditorMember
{
    QList<PlacedIcon> (*icons)(int roomId);  // the room's devices, in list order
    View3DIconTable positions;
    // In each row one of these two is set and the other is null; iconImagePath tests the image
    // first.
    const char *imageFolder;  // followed by the icon's name, or
    const char *image;        // the one image of every icon
};

// The rows stand in the order of View3DEditorKind, whose value is the index: FloorHeat is 2 and
// picks the third row. A kind added to or moved in the enum needs the same change here.
const EditorMember &member(View3DEditorKind kind)
{
    // The paths are only marked for translation here. iconImagePath looks them up at run time, so
    // the context name must be the same in both places.
    static const EditorMember members[] = {
        {&lightIcons, View3DIconTable::Light, QT_TRANSLATE_NOOP("View3DIconEditor", ":/myImages/png/light/"),
         nullptr},
        {&acIcons, View3DIconTable::Climate, nullptr,
         QT_TRANSLATE_NOOP("View3DIconEditor", ":/myImages/png/edit_room/icon-room-ac.png")},
        {&floorHeatIcons, View3DIconTable::Climate, nullptr,
         QT_TRANSLATE_NOOP("View3DIconEditor", ":/myImages/png/edit_room/icon-room-floorheat.png")},
        {&sensorIcons, View3DIconTable::Sensor, QT_TRANSLATE_NOOP("View3DIconEditor", ":/myImages/png/sensor/green/"),
         nullptr},
    };
    return members[int(kind)];
}

// Accepts names stored with or without the extension: "lamp" becomes "lamp.png", while "lamp.png"
// stays as it is.
QString withPng(const QString &name)
{
    return name.contains(QLatin1String(".png")) ? name : name + QStringLiteral(".png");
}

} // namespace

View3DIconEditor::View3DIconEditor(View3DEditorKind kind, QWidget *parent)
    : MyDialog(parent)
    , m_kind(kind)
{
}

// Leaves the icons and the room name alone. A later loadRoomView replaces this picture with the
// one stored for its room.
void View3DIconEditor::setPicture(const QString &pictureName)
{
    m_pictureName = pictureName;
    update();
}

// Dropping the old icons also drops their selected flags, so a drag under way ends when a room is
// loaded.
void View3DIconEditor::loadRoomView(int roomId)
{
    m_icons.clear();
    // This room's picture and name, or none: never those of the room loaded before.
    m_pictureName = view3DPictureName(roomId);
    // Only receives the second output of the read; the editor does not use it.
    QString icon;
    m_roomName.clear();
    readRoomNameAndPicture(roomId, m_roomName, icon);
    const EditorMember &row = member(m_kind);
    // Each entry is a copy, so its corner can be filled in before it joins the list.
    for (PlacedIcon placed : row.icons(roomId)) {
        const QPoint corner = view3DIconPosition(row.positions, placed.deviceKey, placed.roomId);
        placed.x = corner.x();
        placed.y = corner.y();
        m_icons.append(placed);
    }
    update();
}

QString View3DIconEditor::iconImagePath(const PlacedIcon &icon) const
{
    const EditorMember &row = member(m_kind);
    if (row.image)
        return QCoreApplication::translate("View3DIconEditor", row.image);
    return QCoreApplication::translate("View3DIconEditor", row.imageFolder) + withPng(fieldText(icon.iconName));
}

// The flag in the icon is the only record of a drag. Move and release both ask here and change
// nothing on -1.
int View3DIconEditor::selectedIndex() const
{
    for (int i = 0; i < m_icons.size(); ++i) {
        if (m_icons.at(i).selected)
            return i;
    }
    return -1;
}

void View3DIconEditor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->localPos().toPoint();
        for (PlacedIcon &icon : m_icons) {
            if (view3DIconSquare(QPoint(icon.x, icon.y)).contains(at)) {
                icon.selected = true;
                // Where squares overlap, one press must flag one icon only, since selectedIndex
                // finds just the first.
                break;
            }
        }
    }
    MyDialog::mousePressEvent(event);
}

// Changes the corner in memory only, so a drag costs no database write per mouse move.
void View3DIconEditor::mouseMoveEvent(QMouseEvent *event)
{
    const int index = selectedIndex();
    if (index >= 0) {
        const QPoint corner = view3DDropCorner(event->localPos().toPoint(), size());
        m_icons[index].x = corner.x();
        m_icons[index].y = corner.y();
        update();
    }
    MyDialog::mouseMoveEvent(event);
}

// Works the corner out again from the release point, so a press and release without a move between
// them also places and stores the icon.
void View3DIconEditor::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = selectedIndex();
    if (index >= 0) {
        PlacedIcon &icon = m_icons[index];
        const QPoint corner = view3DDropCorner(event->localPos().toPoint(), size());
        icon.x = corner.x();
        icon.y = corner.y();
        // Ends the drag: later moves get -1 from selectedIndex.
        icon.selected = false;
        update();
        storeView3DIconPosition(member(m_kind).positions, icon.deviceKey, icon.roomId, corner);
    }
    MyDialog::mouseReleaseEvent(event);
}

void View3DIconEditor::paintEvent(QPaintEvent *event)
{
    {
        // The inner block destroys this painter before MyDialog::paintEvent runs, as a widget can
        // have only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintView3DPicture(painter, m_pictureName, size());

        const int w = width();
        const int h = height();
        painter.setBrush(Qt::NoBrush);
        painter.setFont(QtMaterialStyle::instance().themeFont(8));
        painter.setPen(Qt::white);
        // The width matches the rectangle below: in a dialog 800 wide the text starts at 20 and
        // has 780 left.
        const QString room = elidedCaption(m_roomName, QFontMetrics(painter.font()), w - 20);
        painter.drawText(QRect(20, 20, w - 20, h - 20), Qt::AlignLeft | Qt::AlignTop, room);

        painter.setFont(QtMaterialStyle::instance().themeFont(12));
        // qAsConst keeps the range loop from detaching the shared list.
        for (const PlacedIcon &icon : qAsConst(m_icons)) {
            const QRect square = view3DIconSquare(QPoint(icon.x, icon.y));
            paintView3DDisc(painter, square, QColor(31, 41, 51));
            paintView3DImage(painter, iconImagePath(icon),
                             QRect(square.x() + 22, square.y() + 10, kImageSize, kImageSize));
            paintView3DLine(painter, square, 49, fieldText(icon.name), Qt::white);
        }
    }
    MyDialog::paintEvent(event);
}
