/*
 * Edits one room: its name, its picture and the tabs for what it contains. The constructor builds
 * a page per row of kTabs, and m_pages, m_lists and the tabs all share that row's index. Page
 * entry sets m_roomId and loads the header and all the tabs; currentChanged() shows the page of
 * the chosen tab. The header has no save button: name and picture name stay in the widgets until
 * slotsPageLeave() writes them for m_roomId. An imported picture file, however, is written at
 * once.
 */
#include "settings/rooms/pagesettingroommanageredit.h"

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "frame/iconselectdlg.h"
#include "frame/iconstyledlg.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtabs.h"
#include "settings/rooms/pagesettingroommanagerenergymeter.h"
#include "settings/rooms/pagesettingroommanagersecurity.h"
#include "settings/rooms/pagesettingroommanagerweatherstation.h"
#include "settings/rooms/roomlisttab.h"
#include "storage/projectlist.h"
#include "storage/roomplacerows.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QPixmap>

namespace {

// One tab: its untranslated title, the base name of its icon, and what its page is built from.
struct TabRow
{
    const char *title;
    const char *icon;
    int list;  // a RoomList, or -1 for a record tab
};

// The order here is the tab order. The rows with -1 take their pages from recordTabs in turn, so
// their order has to match that list: Security, Energy Meter, Weather Station. The titles are
// merely marked for translation here; tr() translates them at run time.
const TabRow kTabs[] = {
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Lighting"), "icon-room-lighting", int(RoomList::Lighting)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "AC"), "icon-room-ac", int(RoomList::AirConditioner)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Floor Heat"), "icon-room-floorheat", int(RoomList::FloorHeat)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Security"), "icon-room-security", -1},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Energy Meter"), "icon-room-energy", -1},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Moods"), "icon-room-moods", int(RoomList::Moods)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Weather Station"), "icon-room-weather", -1},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Health Sensor"), "icon-room-health-sensor",
     int(RoomList::HealthSensor)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Water Manager"), "icon-room-water", int(RoomList::WaterManager)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Panel"), "icon-room-panel", int(RoomList::Panel)},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "VOQ"), "icon-room-voq", int(RoomList::Voq)},
};

} // namespace

PageSettingRoomManagerEdit::PageSettingRoomManagerEdit(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_name = new QtMaterialLineEdit;
    m_picture = new ManagerItem(ManagerItemRoom, 0, QString(), QStringLiteral("room_1"), false, QColor(31, 41, 51),
                                300, 160);
    m_modifyIcon = new QtMaterialLabel;
    m_modifyIcon->setFixedSize(24, 24);
    m_modifyIcon->setScaledContents(true);
    m_modifyIcon->setPixmap(QPixmap(QStringLiteral(":/myImages/png/icon-system-edit.png")));
    m_tabs = new QtMaterialTabs;
    m_chooseFile = [] {
        return QFileDialog::getOpenFileName(nullptr, tr("Open"), QString(), tr("Image Files(*.bmp *.png *.gif *.jpg)"));
    };

    auto *nameGrid = new QGridLayout;
    nameGrid->setSpacing(20);
    nameGrid->addWidget(new QtMaterialLabel(tr("Room Name")), 0, 0);
    nameGrid->addWidget(m_name, 1, 0);
    nameGrid->setRowStretch(2, 1);
    auto *pictureGrid = new QGridLayout;
    pictureGrid->setSpacing(20);
    pictureGrid->addWidget(new QtMaterialLabel(tr("Room Picture")), 0, 0);
    pictureGrid->addWidget(m_picture, 1, 0);
    pictureGrid->addWidget(m_modifyIcon, 1, 1);
    pictureGrid->setColumnStretch(2, 1);
    pictureGrid->setRowStretch(2, 1);
    auto *header = new QGridLayout;
    header->setSpacing(20);
    header->addLayout(nameGrid, 0, 0);
    header->addLayout(pictureGrid, 0, 1);
    header->setRowStretch(1, 1);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addLayout(header, 0, 0);
    grid->addWidget(m_tabs, 1, 0);
    grid->setRowStretch(2, 1);

    m_security = new PageSettingRoomManagerSecurity;
    m_energyMeter = new PageSettingRoomManagerEnergyMeter;
    m_weatherStation = new PageSettingRoomManagerWeatherStation;
    const QList<MyDialog *> recordTabs{m_security, m_energyMeter, m_weatherStation};
    int record = 0;
    for (const TabRow &row : kTabs) {
        RoomListTab *list = row.list >= 0 ? new RoomListTab(RoomList(row.list)) : nullptr;
        // A row with -1 consumes the next record page: Security at row 3 takes entry 0, Energy
        // Meter at row 4 entry 1, Weather Station at row 6 entry 2. A fourth such row would run
        // past the list.
        MyDialog *page = list ? list : recordTabs.at(record++);
        // The pages share one grid cell, so all start hidden and currentChanged() shows the one
        // wanted.
        page->hide();
        grid->addWidget(page, 2, 0);
        m_pages.append(page);
        // Null for a record tab, which keeps m_lists in step with m_pages.
        m_lists.append(list);
        m_tabs->addTab(QStringLiteral(":/myImages/png/edit_room/%1.png").arg(QLatin1String(row.icon)), tr(row.title));
    }

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSettingRoomManagerEdit::slotsPageEnter);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, this, &PageSettingRoomManagerEdit::slotsPageLeave);
    connect(m_tabs, &QtMaterialTabs::currentChanged, this, &PageSettingRoomManagerEdit::currentChanged);
    connect(m_picture, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerEdit::slotsIconEdit);
    connect(m_modifyIcon, &QtMaterialLabel::signalsPressed, this,
            &PageSettingRoomManagerEdit::labelModifyRoomIcon_pressed);
}

RoomListTab *PageSettingRoomManagerEdit::listTab(int index) const
{
    // value() yields null for an index out of range as well as for a record tab.
    return m_lists.value(index);
}

void PageSettingRoomManagerEdit::slotsPageEnter(QString roomId, QString resetTabs)
{
    if (!isVisible())
        return;
    // Defaults first: a room without a row must not show the name and picture of the room entered
    // before it.
    m_name->clear();
    m_picture->setIconName(QStringLiteral("room_1"));
    m_roomId = roomId.toInt();
    QString name, icon;
    if (readRoomNameAndPicture(m_roomId, name, icon)) {
        m_name->setText(name);
        m_picture->setIconName(icon);
    }
    // The room manager passes "1" to start on the first tab; a device form returns with "0", which
    // keeps the tab as it was.
    if (resetTabs.toInt() > 0)
        m_tabs->setCurrentTab(0);
    // Loads the hidden tabs too, because currentChanged() merely switches visibility and reads
    // nothing.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (RoomListTab *list = m_lists.at(i))
            list->loadItems(m_roomId);
        else if (m_pages.at(i) == m_security)
            m_security->loadRecord(m_roomId);
        else if (m_pages.at(i) == m_energyMeter)
            m_energyMeter->loadRecord(m_roomId);
        else if (m_pages.at(i) == m_weatherStation)
            m_weatherStation->loadRecord(m_roomId);
    }
}

void PageSettingRoomManagerEdit::slotsPageLeave(QString id)
{
    // The signal names the page being left; the departure of another page must not write this
    // room.
    if (id != pageIdText(PageId::EditRoom))
        return;
    // A room without row stays without one: the update finds nothing.
    if (!writeRoomNameAndPicture(m_roomId, m_name->text(), m_picture->iconName()))
        emit g_broadcastSocket.signalsInformation(tr("The room could not be saved!"));
}

void PageSettingRoomManagerEdit::currentChanged(int index)
{
    const QString text = m_tabs->tabText(index);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(tr(kTabs[i].title) == text);
}

void PageSettingRoomManagerEdit::slotsIconEdit(QString iconName)
{
    IconSelectDlg dialog;
    dialog.iconKind = 0;
    dialog.loadIcons();
    // The choice lives in m_picture until the page is left.
    if (dialog.exec() == Accepted && dialog.iconName != iconName)
        m_picture->setIconName(dialog.iconName);
}

void PageSettingRoomManagerEdit::labelModifyRoomIcon_pressed()
{
    IconStyleDlg style;
    if (style.exec() != Accepted)
        return;
    // Style 1 is a picture from a file; any other value picks one of the icons.
    if (style.iconStyle != 1) {
        IconSelectDlg dialog;
        dialog.iconKind = 0;
        dialog.loadIcons();
        if (dialog.exec() == Accepted)
            m_picture->setIconName(dialog.iconName);
        return;
    }
    const QString file = m_chooseFile();
    // An empty name means the file dialog was cancelled.
    if (!file.isEmpty())
        importPicture(file);
}

void PageSettingRoomManagerEdit::importPicture(const QString &file)
{
    const QString folder = g_appDirPath + QStringLiteral("/database/") + currentProjectName();
    if (!QDir(folder).exists()) {
        emit g_broadcastSocket.signalsInformation(
            tr("Lose the dir named %1,please reboot the application!").arg(folder));
        return;
    }
    // One name per room, such as photo_Room_12, so a new import overwrites the room's previous
    // file. The .png suffix used below makes QImage write PNG whatever format was loaded, and the
    // name is kept without it.
    const QString picture = QStringLiteral("photo_Room_%1").arg(m_roomId);
    QImage image;
    // An unreadable file or a failed write keeps the old picture rather than naming a missing one.
    if (!image.load(file) || !image.save(folder + QLatin1Char('/') + picture + QStringLiteral(".png"))) {
        emit g_broadcastSocket.signalsInformation(tr("The picture could not be imported!"));
        return;
    }
    m_picture->setIconName(picture);
}
