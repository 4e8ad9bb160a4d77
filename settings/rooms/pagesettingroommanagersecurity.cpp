/*
 * Shows and stores the address of a room's security module and guards it with an unlock step.
 * loadRecord fills the fields and locks them; a press on a locked field or a click on the password
 * button runs unlock(), which opens them until the next load. The password button tells a click
 * from a hold by m_holding and m_holdTimer, which the pressed, released and clicked slots share.
 * There is no save button: slotsPageLeave writes, removes or keeps the row according to what the
 * fields hold. m_roomId marks a loaded room and goes back to 0 on leaving.
 */
#include "settings/rooms/pagesettingroommanagersecurity.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "frame/securitypassworddlg.h"
#include "frame/securityunlockdlg.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/roomlisttab.h"
#include "storage/securityrows.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPalette>
#include <QTimer>

PageSettingRoomManagerSecurity::PageSettingRoomManagerSecurity(QWidget *parent) : MyDialog(parent)
{
    // Created without a parent; the layout installed on this tab takes them over as children.
    m_subnet = createAddressField();
    m_device = createAddressField();
    m_zone = createAddressField();
    m_changePassword =
        new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("image"), QStringLiteral("edit")),
                                 tr("Change Password"), 7);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    line->setPalette(palette);
    m_sensors = new RoomListTab(RoomList::SecuritySensor);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setInterval(10000);

    auto *inner = new QGridLayout;
    inner->setSpacing(20);
    inner->addWidget(new QtMaterialLabel(tr("Security Module")), 0, 0);
    inner->addWidget(new QtMaterialLabel(tr("Subnet ID")), 1, 0);
    inner->addWidget(new QtMaterialLabel(tr("Device ID")), 1, 1);
    inner->addWidget(new QtMaterialLabel(tr("Zone NO")), 1, 2);
    inner->addWidget(m_subnet, 2, 0);
    inner->addWidget(m_device, 2, 1);
    inner->addWidget(m_zone, 2, 2);
    inner->addWidget(new QtMaterialLabel(tr("Password")), 3, 0);
    inner->addWidget(m_changePassword, 3, 2, Qt::AlignRight);
    inner->addWidget(line, 4, 0, 1, 3);
    inner->setRowStretch(5, 1);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addLayout(inner, 0, 0);
    grid->addWidget(new QtMaterialLabel(tr("Sensor")), 1, 0);
    grid->addWidget(m_sensors, 2, 0);
    grid->setRowStretch(2, 1);

    // The filter sits on the fields themselves, because a disabled field does not handle presses
    // on its own.
    for (QtMaterialLineEdit *field : {m_subnet, m_device, m_zone})
        field->installEventFilter(this);
    setFieldsEnabled(false);
    connect(m_changePassword, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_clicked);
    connect(m_changePassword, &QtMaterialFlatButton::pressed, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_pressed);
    connect(m_changePassword, &QtMaterialFlatButton::released, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_released);
    // A full hold enters the same slot as a click. It is told apart by m_holding, which is still
    // true when the timer fires.
    connect(m_holdTimer, &QTimer::timeout, this, &PageSettingRoomManagerSecurity::pushButtonChangePassword_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, this,
            &PageSettingRoomManagerSecurity::slotsPageLeave);
}

void PageSettingRoomManagerSecurity::setHoldInterval(int ms)
{
    m_holdTimer->setInterval(ms);
}

void PageSettingRoomManagerSecurity::setFieldsEnabled(bool enabled)
{
    for (QtMaterialLineEdit *field : {m_subnet, m_device, m_zone})
        field->setEnabled(enabled);
}

void PageSettingRoomManagerSecurity::loadRecord(int roomId)
{
    m_roomId = roomId;
    m_subnet->clear();
    m_device->clear();
    m_zone->clear();
    // The lock and a hold belong to one room's visit, so neither may carry over to the next room
    // loaded.
    m_unlocked = false;
    m_holding = false;
    m_holdTimer->stop();
    SecurityRecord module;
    // The row is shown if its address is complete or its passwords were changed from the defaults.
    // Otherwise it is deleted and the fields stay blank.
    if (roomCompleteSecurityAddress(roomId, module) || !roomSecurityPasswordsAreDefault(roomId)) {
        // A row without a full address stays while it holds passwords the
        // user chose; it shows as it is, so leaving asks for the address.
        if (module.subnet_id == 0 && module.device_id == 0 && module.area_no == 0)
            roomSecurityRecord(roomId, module);
        // A missing part shows as "0", not as blank. A row kept for its passwords with 0, 0, 0 is
        // therefore not empty on leaving: slotsPageLeave finds it incomplete and keeps it instead
        // of deleting it.
        m_subnet->setText(QString::number(module.subnet_id));
        m_device->setText(QString::number(module.device_id));
        m_zone->setText(QString::number(module.area_no));
    } else {
        // Such as the row the password dialog makes for a room without one, untouched.
        deleteRoomSecurityRows(roomId);
    }
    setFieldsEnabled(false);
    loadItems();
}

void PageSettingRoomManagerSecurity::loadItems()
{
    m_sensors->loadItems(m_roomId);
}

void PageSettingRoomManagerSecurity::unlock()
{
    SecurityUnlockDlg dialog;
    dialog.roomId = m_roomId;
    // A cancelled dialog changes nothing, so the next press asks again.
    if (dialog.exec() != Accepted)
        return;
    m_unlocked = true;
    setFieldsEnabled(true);
}

bool PageSettingRoomManagerSecurity::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled field still shows its presses to the filter; the press goes on afterwards.
    // The fields are our children: gone with us.
    if (isPress(event) && !m_unlocked
        && (watched == m_subnet || watched == m_device || watched == m_zone)
        && !outlivesHandlers(watched, event, [this] { unlock(); }))
        return true;
    return MyDialog::eventFilter(watched, event);
}

void PageSettingRoomManagerSecurity::pushButtonChangePassword_pressed()
{
    // While locked a press starts no hold, so a long press leads to no password dialog; its click
    // on release asks for the unlock password.
    if (!m_unlocked)
        return;
    m_holding = true;
    m_holdTimer->start();
}

void PageSettingRoomManagerSecurity::pushButtonChangePassword_released()
{
    // QAbstractButton emits released before clicked, so after a short press the clicked slot finds
    // m_holding false and takes the unlock password.
    m_holding = false;
    m_holdTimer->stop();
}

void PageSettingRoomManagerSecurity::pushButtonChangePassword_clicked()
{
    // This click is used up by unlocking; changing a password takes another one.
    if (!m_unlocked) {
        unlock();
        return;
    }
    // Read before the reset below, which would turn every hold into a plain click.
    const bool securityKind = m_holding;
    // One hold opens one dialog: the press ends here, so letting go afterwards clicks nothing.
    m_holding = false;
    // The timer repeats, so without this stop it would fire again while the dialog is open.
    m_holdTimer->stop();
    m_changePassword->setDown(false);
    SecurityPasswordDlg dialog;
    dialog.roomId = m_roomId;
    dialog.securityKind = securityKind;
    dialog.initDlgCtrl();
    dialog.exec();
}

void PageSettingRoomManagerSecurity::slotsPageLeave(QString id)
{
    if (id != pageIdText(PageId::EditRoom) || m_roomId <= 0)
        return;
    const int roomId = m_roomId;
    // Zeroed first, so a second leave signal without a load in between does nothing.
    m_roomId = 0;
    m_holding = false;
    m_holdTimer->stop();

    const QList<QtMaterialLineEdit *> fields{m_subnet, m_device, m_zone};
    bool empty = true;
    bool complete = true;
    for (const QtMaterialLineEdit *field : fields) {
        // Blank, blank, blank is empty and removes the module; 1, blank, 3 is neither empty nor
        // complete and leaves the stored row alone; 1, 2, 3 is saved. Spaces alone count as blank.
        empty = empty && field->text().trimmed().isEmpty();
        complete = complete && addressFieldValue(field) > 0;
    }
    if (empty) {
        // Asked before the delete, since the passwords go with the rows and could not be checked
        // afterwards.
        const bool chosenPasswords = !roomSecurityPasswordsAreDefault(roomId);
        if (!deleteRoomSecurityRows(roomId))
            emit g_broadcastSocket.signalsInformation(tr("The security module could not be removed!"));
        else if (chosenPasswords)
            emit g_broadcastSocket.signalsInformation(
                tr("The security module was removed: its passwords are back to the defaults!"));
        return;
    }
    if (!complete) {
        emit g_broadcastSocket.signalsInformation(
            tr("The security module was not saved: please complete its address!"));
        return;
    }
    // Fields that were not touched still hold the loaded values, so an unchanged address is
    // written back as it was.
    if (!saveRoomSecurityAddress(roomId, addressFieldValue(m_subnet), addressFieldValue(m_device),
                                 addressFieldValue(m_zone)))
        emit g_broadcastSocket.signalsInformation(tr("The security module could not be saved!"));
}
