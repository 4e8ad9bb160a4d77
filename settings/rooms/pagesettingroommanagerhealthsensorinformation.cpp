/*
 * Shows and stores the form for one health sensor of a room. slotsPageEnter takes the sensor and
 * room ids and loads the stored record or leaves the form empty; pushButtonSave_clicked checks the
 * input, writes it and returns to the room editor. Both share the ids and m_existing, which
 * decides between insert and update.
 */
#include "settings/rooms/pagesettingroommanagerhealthsensorinformation.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/healthsensorformrows.h"

#include <QGridLayout>

PageSettingRoomManagerHealthSensorInformation::PageSettingRoomManagerHealthSensorInformation(const QString &id,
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

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 1, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 0);
    grid->addWidget(m_name, 2, 0, 1, 2);
    addCaptionedRow(this, grid, 3, {tr("Subnet ID"), tr("Device ID")}, {m_subnetId, m_deviceId});
    // Row 5 lies below the address fields and takes the spare height, so the rows above stay
    // together.
    grid->setRowStretch(5, 1);
    setLayout(grid);

    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerHealthSensorInformation::pushButtonSave_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerHealthSensorInformation::slotsPageEnter);
}

// The signal also reaches this page while another one is being entered; its texts would then not
// be a sensor and a room id, hence the visibility test.
void PageSettingRoomManagerHealthSensorInformation::slotsPageEnter(QString healthSensorId, QString roomId)
{
    if (!isVisible())
        return;
    // Without this reset, a new sensor opened after a stored one would be saved as an update.
    m_existing = false;
    m_healthSensorId = healthSensorId.toInt();
    m_roomId = roomId.toInt();
    m_name->clear();
    m_subnetId->clear();
    m_deviceId->clear();
    HealthSensorForm stored;
    // No stored record is the normal case for a new sensor: the cleared fields stay and no message
    // appears.
    if (!readHealthSensorForm(m_roomId, m_healthSensorId, stored))
        return;
    m_name->setText(stored.name);
    m_subnetId->setText(QString::number(stored.subnetId));
    m_deviceId->setText(QString::number(stored.deviceId));
    m_existing = true;
}

void PageSettingRoomManagerHealthSensorInformation::pushButtonSave_clicked()
{
    HealthSensorForm form;
    form.healthSensorId = m_healthSensorId;
    form.roomId = m_roomId;
    form.name = m_name->text();
    form.subnetId = addressFieldValue(m_subnetId);
    form.deviceId = addressFieldValue(m_deviceId);
    // The name only has to be non-empty, while 0 in either address part means it is missing;
    // nothing is written in these cases.
    if (form.name.isEmpty() || form.subnetId == 0 || form.deviceId == 0) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    const bool saved = m_existing ? updateHealthSensorForm(form) : insertHealthSensorForm(form);
    if (!saved) {
        emit g_broadcastSocket.signalsInformation(tr("The health sensor could not be saved; nothing was changed"));
        return;
    }
    // Reached only after a successful write, so a failed one leaves the user's input on screen.
    returnToRoomEditor(m_roomId);
}
