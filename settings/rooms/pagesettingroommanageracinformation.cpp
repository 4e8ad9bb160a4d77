/*
 * Edits one air conditioner record in a form whose fields depend on how the unit is driven. Page
 * entry resets the fields, loads the stored row if there is one and records that in m_existing;
 * saving checks the input, writes the row with that flag and returns to the room editor. One
 * stored channel number serves both modes: it comes from the channel field for a panel and from
 * the patch list for IR, and radioButtonACType_clicked() shows whichever applies.
 */
#include "settings/rooms/pagesettingroommanageracinformation.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/acformrows.h"

#include <QButtonGroup>
#include <QGridLayout>

PageSettingRoomManagerACInformation::PageSettingRoomManagerACInformation(const QString &id, const QString &name,
                                                                         QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_panel = new QtMaterialRadioButton(tr("Panel"), this);
    m_ir = new QtMaterialRadioButton(tr("IR"), this);
    m_via = new QButtonGroup(this);
    // Checking one button unchecks the other, so the code below sets or tests a single one.
    m_via->setExclusive(true);
    m_via->addButton(m_panel, 0);
    m_via->addButton(m_ir, 1);
    m_panel->setChecked(true);
    m_subnet = createAddressField(this);
    m_subnet->setObjectName(QStringLiteral("subnet"));
    m_device = createAddressField(this);
    m_device->setObjectName(QStringLiteral("device"));
    m_channel = createAddressField(this);
    m_channel->setObjectName(QStringLiteral("channel"));
    m_patch = new QtMaterialComboBox(this);
    m_patch->setObjectName(QStringLiteral("patch"));
    m_patch->setEditable(false);
    m_patch->addItems({tr("Patch A"), tr("Patch B")});
    m_patch->setMinimumWidth(200);
    m_patch->hide();
    m_hideRoomTemperature = new QtMaterialCheckBox(tr("Hide Room Temperature"), this);

    auto *save = new QGridLayout;
    save->setSpacing(20);
    save->addWidget(m_save, 0, 0, Qt::AlignRight);

    auto *naming = new QGridLayout;
    naming->setSpacing(20);
    naming->addWidget(new QtMaterialLabel(tr("AC Name"), this), 0, 0);
    naming->addWidget(m_name, 1, 0);

    auto *via = new QGridLayout;
    via->setSpacing(20);
    via->addWidget(new QtMaterialLabel(tr("Control Via "), this), 0, 0);
    via->addWidget(m_panel, 0, 1);
    via->addWidget(m_ir, 0, 2);
    via->setColumnStretch(3, 1);

    auto *address = new QGridLayout;
    address->setSpacing(20);
    addCaptionedRow(this, address, 0, {tr("Subnet ID"), tr("Device ID"), tr("AC NO")}, {m_subnet, m_device, m_channel});
    // Shares cell (1, 2) with m_channel, which addCaptionedRow has just placed there; the two are
    // shown in turn, so the caption above serves both.
    address->addWidget(m_patch, 1, 2);

    auto *hide = new QGridLayout;
    hide->setSpacing(20);
    hide->addWidget(m_hideRoomTemperature, 0, 0);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addLayout(save, 0, 0);
    grid->addLayout(naming, 1, 0);
    grid->addLayout(via, 2, 0);
    grid->addLayout(address, 3, 0);
    grid->addLayout(hide, 4, 0);
    grid->setRowStretch(5, 1);
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerACInformation::slotsPageEnter);
    connect(m_panel, &QAbstractButton::clicked, this, &PageSettingRoomManagerACInformation::radioButtonACType_clicked);
    connect(m_ir, &QAbstractButton::clicked, this, &PageSettingRoomManagerACInformation::radioButtonACType_clicked);
    connect(m_save, &QtMaterialFlatButton::clicked, this, &PageSettingRoomManagerACInformation::pushButtonSave_clicked);
}

void PageSettingRoomManagerACInformation::slotsPageEnter(QString acNO, QString roomId)
{
    if (!isVisible())
        return;
    m_existing = false;
    m_acNo = acNO.toInt();
    m_roomId = roomId.toInt();

    // Reset before the read, so that an air conditioner without a row does not show the values of
    // the one entered before.
    for (QtMaterialLineEdit *edit : {m_name, m_subnet, m_device, m_channel})
        edit->clear();
    m_panel->setChecked(true);
    m_patch->setCurrentIndex(1);
    m_hideRoomTemperature->setChecked(false);

    AcFormRow row;
    if (readAcForm(m_acNo, m_roomId, row)) {
        m_name->setText(row.remark);
        if (row.type == 1)
            m_ir->setChecked(true);
        else
            m_panel->setChecked(true);
        m_subnet->setText(QString::number(row.subnetId));
        m_device->setText(QString::number(row.deviceId));
        if (row.type == 1) {
            // Channel 1 is index 0 and channel 2 is index 1. A stored value outside 1 to 2 leaves
            // the patch at index 1, set above.
            if (row.channel >= 1 && row.channel <= m_patch->count())
                m_patch->setCurrentIndex(row.channel - 1);
        } else {
            m_channel->setText(QString::number(row.channel));
        }
        m_hideRoomTemperature->setChecked(row.roomTemperatureType > 0);
        m_existing = true;
    }
    // setChecked() does not emit clicked, so the visibility of the two channel widgets has to be
    // brought in line by hand.
    radioButtonACType_clicked();
}

void PageSettingRoomManagerACInformation::radioButtonACType_clicked()
{
    m_patch->setVisible(m_ir->isChecked());
    m_channel->setVisible(m_panel->isChecked());
}

void PageSettingRoomManagerACInformation::pushButtonSave_clicked()
{
    const QString incomplete = tr("Please input the complete content!");
    // Zero also stands for an empty or unreadable address, so a subnet or device of 0 cannot be
    // saved.
    if (m_name->text().isEmpty() || addressFieldValue(m_subnet) == 0 || addressFieldValue(m_device) == 0) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    AcFormRow row;
    row.acNo = m_acNo;
    row.roomId = m_roomId;
    row.type = m_ir->isChecked() ? 1 : 0;
    row.remark = m_name->text();
    row.subnetId = addressFieldValue(m_subnet);
    row.deviceId = addressFieldValue(m_device);
    // Index 0 is stored as 1, index 1 as 2. With nothing selected currentIndex() is -1 and gives
    // 0, which the check below refuses just like an empty channel field.
    row.channel = m_ir->isChecked() ? m_patch->currentIndex() + 1 : addressFieldValue(m_channel);
    if (row.channel == 0) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    row.roomTemperatureType = m_hideRoomTemperature->isChecked() ? 1 : 0;
    // On failure the page stays open with the input intact, and m_existing keeps its value for
    // another try.
    if (!saveAcForm(row, m_existing)) {
        emit g_broadcastSocket.signalsInformation(tr("The air conditioner could not be saved; nothing was changed"));
        return;
    }
    // The row is stored now: a further save before the next entry has to pass true.
    m_existing = true;
    returnToRoomEditor(m_roomId);
}
