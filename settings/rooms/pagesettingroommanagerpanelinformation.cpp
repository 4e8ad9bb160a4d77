/*
 * Loads one panel into a small form and writes it back as an insert or an update. slotsPageEnter
 * settles which by setting m_existing after a successful read, and pushButtonSave_clicked follows
 * that flag. Both paths refuse an address already in use; the update path first compares with the
 * stored address to see whether the panel moves. The page is left once the storage call has
 * succeeded, so a refused, cancelled or failed save keeps what was typed.
 */
#include "settings/rooms/pagesettingroommanagerpanelinformation.h"

#include "core/broadcastsocket.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/panelformrows.h"
#include "storage/panelmessages.h"

#include <QGridLayout>

PageSettingRoomManagerPanelInformation::PageSettingRoomManagerPanelInformation(const QString &id,
                                                                               const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_subnet = createAddressField(this);
    m_subnet->setObjectName(QStringLiteral("subnet"));
    m_device = createAddressField(this);
    m_device->setObjectName(QStringLiteral("device"));

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 1, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 0);
    grid->addWidget(m_name, 2, 0, 1, 2);
    addCaptionedRow(this, grid, 3, {tr("Subnet ID"), tr("Device ID")}, {m_subnet, m_device});
    grid->setRowStretch(5, 1);
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerPanelInformation::slotsPageEnter);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerPanelInformation::pushButtonSave_clicked);
}

void PageSettingRoomManagerPanelInformation::slotsPageEnter(QString panelId, QString roomId)
{
    // The enter signal is broadcast, so a hidden page must not take over the ids of another page's
    // entry.
    if (!isVisible())
        return;
    // Cleared before the read, so that a failed read leaves a blank form that Save inserts,
    // whatever panel was open before.
    m_existing = false;
    m_panelId = panelId.toInt();
    m_roomId = roomId.toInt();
    m_name->clear();
    m_subnet->clear();
    m_device->clear();
    PanelFormRow row;
    if (!readPanelForm(m_panelId, m_roomId, row))
        return;
    m_name->setText(row.remark);
    m_subnet->setText(QString::number(row.subnetId));
    m_device->setText(QString::number(row.deviceId));
    m_existing = true;
}

void PageSettingRoomManagerPanelInformation::pushButtonSave_clicked()
{
    // 0 stands for a missing address part, so neither part can be stored as 0.
    if (m_name->text().isEmpty() || addressFieldValue(m_subnet) == 0 || addressFieldValue(m_device) == 0) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    PanelFormRow row{m_panelId, m_roomId, m_name->text(), addressFieldValue(m_subnet), addressFieldValue(m_device)};
    const QString taken = tr("The subnet id and device id has been used,please input new value!");
    bool saved = false;
    bool logsDropped = false;
    if (!m_existing) {
        if (panelAddressTaken(row.subnetId, row.deviceId)) {
            emit g_broadcastSocket.signalsInformation(taken);
            return;
        }
        saved = insertPanelForm(row);
    } else {
        int storedSubnet = 0;
        int storedDevice = 0;
        // The comparison uses the address in storage at the time of saving, not one remembered
        // from loading.
        findPanelAddress(m_panelId, storedSubnet, storedDevice);
        // One differing part is enough: stored 1/20 and typed 1/21 is a move, while a new name at
        // 1/20 is not and raises no question.
        const bool moved = row.subnetId != storedSubnet || row.deviceId != storedDevice;
        // panelAddressTaken gets no panel id and so cannot leave out this panel's own row; asking
        // it just for a move lets an unmoved panel be saved.
        if (moved && panelAddressTaken(row.subnetId, row.deviceId)) {
            emit g_broadcastSocket.signalsInformation(taken);
            return;
        }
        if (moved) {
            ZELMessageBox question(tr("The subnet id and device id will be changed,the associated message records "
                                      "will be deleted,are you sure?"),
                                   500, 160, 2);
            if (question.exec() != QDialog::Accepted)
                return;
            logsDropped = true;
        }
        // The flag goes along with the row, so storage deals with the logged messages in the same
        // call as the new address.
        saved = updatePanelForm(row, logsDropped);
    }
    if (!saved) {
        emit g_broadcastSocket.signalsInformation(tr("The panel could not be saved; nothing was changed"));
        return;
    }
    // Another Save on this form would now update the panel instead of inserting it again.
    m_existing = true;
    // Announced after the successful save, so listeners do not drop messages for a move that
    // failed.
    if (logsDropped)
        emit g_broadcastSocket.signalsRemoveMessage(m_panelId, 2);
    returnToRoomEditor(m_roomId);
}
