/*
 * Shows and stores the form for one floor heating of a room. Entering the page supplies its number
 * and room, clears the fields and fills them from the stored record if there is one. Save collects
 * the fields into a FloorHeatForm, refuses incomplete input, writes the record and goes back to
 * the room editor. The flag m_existing carries the outcome of the read over to the save, so
 * entering has to come before saving.
 */
#include "settings/rooms/pagesettingroommanagerfloorheatinformation.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/floorheatformrows.h"

#include <QGridLayout>
#include <QVBoxLayout>

// Both connections are made once here, and the page is then reused for each floor heating;
// slotsPageEnter has to reset whatever the last visit left behind.
PageSettingRoomManagerFloorHeatInformation::PageSettingRoomManagerFloorHeatInformation(const QString &id,
                                                                                       const QString &name,
                                                                                       QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_save->setObjectName(QStringLiteral("save"));
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_subnetId = createAddressField(this);
    m_subnetId->setObjectName(QStringLiteral("subnetId"));
    m_deviceId = createAddressField(this);
    m_deviceId->setObjectName(QStringLiteral("deviceId"));
    m_channel = createAddressField(this);
    m_channel->setObjectName(QStringLiteral("floorHeatNo"));
    m_hideRoomTemperature = new QtMaterialCheckBox(tr("Hide Room Temperature"), this);
    m_hideRoomTemperature->setObjectName(QStringLiteral("hideRoomTemperature"));

    auto *nameGrid = new QGridLayout;
    nameGrid->setSpacing(20);
    nameGrid->addWidget(new QtMaterialLabel(tr("Floor Heat Name"), this), 0, 0);
    nameGrid->addWidget(m_name, 1, 0);
    nameGrid->setRowStretch(1, 1);

    auto *address = new QGridLayout;
    address->setSpacing(20);
    addCaptionedRow(this, address, 0, {tr("Subnet ID"), tr("Device ID"), tr("Floor Heat NO")},
                    {m_subnetId, m_deviceId, m_channel});
    address->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addLayout(nameGrid, 1, 0);
    grid->addLayout(address, 2, 0);
    grid->addWidget(m_hideRoomTemperature, 3, 0);
    // The empty row 4 takes the spare height and keeps the form together at the top.
    grid->setRowStretch(4, 1);
    setLayout(grid);

    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerFloorHeatInformation::pushButtonSave_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerFloorHeatInformation::slotsPageEnter);
}

// The enter signal is shared by pages and carries plain texts whose meaning depends on the
// receiver. The visibility test keeps a hidden form from taking another page's arguments as number
// and room, so this page must already be shown when the signal arrives.
void PageSettingRoomManagerFloorHeatInformation::slotsPageEnter(QString fhNO, QString roomId)
{
    if (!isVisible())
        return;
    // Reset before the read, so that the early return below leaves an empty form that Save will
    // insert.
    m_existing = false;
    m_number = fhNO.toInt();
    m_roomId = roomId.toInt();
    m_name->clear();
    m_subnetId->clear();
    m_deviceId->clear();
    m_channel->clear();
    m_hideRoomTemperature->setChecked(false);
    FloorHeatForm stored;
    if (!readFloorHeatForm(m_roomId, m_number, stored))
        return;
    m_name->setText(stored.name);
    m_subnetId->setText(QString::number(stored.subnetId));
    m_deviceId->setText(QString::number(stored.deviceId));
    m_channel->setText(QString::number(stored.channel));
    m_hideRoomTemperature->setChecked(stored.hideRoomTemperature);
    // Set only after a successful read; from here on Save updates the record instead of inserting
    // one.
    m_existing = true;
}

void PageSettingRoomManagerFloorHeatInformation::pushButtonSave_clicked()
{
    FloorHeatForm form;
    // Number and room come from the page entry, not from a field, so the user cannot move the
    // record to another place.
    form.number = m_number;
    form.roomId = m_roomId;
    form.name = m_name->text();
    form.subnetId = addressFieldValue(m_subnetId);
    form.deviceId = addressFieldValue(m_deviceId);
    form.channel = addressFieldValue(m_channel);
    form.hideRoomTemperature = m_hideRoomTemperature->isChecked();
    // An address value of 0 counts as missing. A name with subnet 1, device 20 and channel 0 is
    // therefore turned down, and the fields stay as typed.
    if (form.name.isEmpty() || form.subnetId == 0 || form.deviceId == 0 || form.channel == 0) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    const bool saved = m_existing ? updateFloorHeatForm(form) : insertFloorHeatForm(form);
    // On failure the page stays open with its input, so the user can press Save again.
    if (!saved) {
        emit g_broadcastSocket.signalsInformation(tr("The floor heating could not be saved; nothing was changed"));
        return;
    }
    returnToRoomEditor(m_roomId);
}
