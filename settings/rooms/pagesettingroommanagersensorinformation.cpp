/*
 * Edits one security sensor, whose inputs depend on its kind. A change of the kind combo goes
 * through comboBoxChange to applyKind, which swaps the zone field for the contact combo and sets
 * the radios to a default; a change of contact just renames the radios. slotsPageEnter relies on
 * these signals too, so it sets the kind before the radios. Save turns the inputs into a
 * SecuritySensorForm, where channel and condition take their meaning from the kind, and m_existing
 * picks update or insert.
 */
#include "settings/rooms/pagesettingroommanagersensorinformation.h"

#include "core/broadcastsocket.h"
#include "frame/iconselectdlg.h"
#include "frame/manageritem.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/securitysensorformrows.h"

#include <QButtonGroup>
#include <QGridLayout>

namespace {

const QString kDefaultIcon = QStringLiteral("sensor_01");
// Positions of the items in m_type and m_contact; they must follow the order in which the
// constructor adds the items.
const int kQ3N = 0;
const int kDry = 1;
const int kContactMove = 2;

} // namespace

PageSettingRoomManagerSensorInformation::PageSettingRoomManagerSensorInformation(const QString &id,
                                                                                 const QString &name,
                                                                                 QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_save->setObjectName(QStringLiteral("save"));
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_type = new QtMaterialComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setEditable(false);
    // Stored sensor types are these positions plus 1: Q3N is 1, Dry is 2 and Zigbee is 3.
    // Reordering the items would change what stored numbers mean.
    m_type->addItems({tr("Q3N Sensor"), tr("Dry Sensor"), tr("Zigbee Sensor")});
    m_icon = new ManagerItem(ManagerItemSecuritySensor, 0, QString(), kDefaultIcon, false, QColor(31, 41, 51), 192,
                             192, this);
    m_subnetId = createAddressField(this);
    m_subnetId->setObjectName(QStringLiteral("subnetId"));
    m_deviceId = createAddressField(this);
    m_deviceId->setObjectName(QStringLiteral("deviceId"));
    m_zone = createAddressField(this);
    m_zone->setObjectName(QStringLiteral("zone"));
    m_contact = new QtMaterialComboBox(this);
    m_contact->setObjectName(QStringLiteral("contact"));
    m_contact->setEditable(false);
    m_contact->addItems({tr("CH1"), tr("CH2"), tr("MOVE")});
    m_contact->setMinimumWidth(200);
    // Until the first entry the page looks like the Dry form, with the zone field showing,
    // although the combo stands on item 0. The first slotsPageEnter moves it to Dry and so runs
    // applyKind.
    m_contact->hide();
    m_contactCaption = new QtMaterialLabel(tr("Dry Contact Type "), this);
    m_first = new QtMaterialRadioButton(tr("NO"), this);
    m_first->setObjectName(QStringLiteral("first"));
    m_second = new QtMaterialRadioButton(tr("NC"), this);
    m_second->setObjectName(QStringLiteral("second"));
    m_radios = new QButtonGroup(this);
    // Exclusive, so checking one radio unchecks the other and the code can read just one of them.
    m_radios->setExclusive(true);
    m_radios->addButton(m_first, 0);
    m_radios->addButton(m_second, 1);
    m_first->setChecked(true);

    QGridLayout *upper = createNameTypeIconHeader(this, m_name, m_type, m_icon);

    auto *contactRow = new QGridLayout;
    contactRow->setSpacing(20);
    contactRow->addWidget(m_contactCaption, 0, 0);
    contactRow->addWidget(m_first, 0, 1);
    contactRow->addWidget(m_second, 0, 2);
    contactRow->setColumnStretch(3, 1);

    auto *address = new QGridLayout;
    address->setSpacing(20);
    addCaptionedRow(this, address, 0, {tr("Subnet ID"), tr("Device ID"), tr("Zone NO")}, {m_subnetId, m_deviceId, m_zone});
    // Shares its cell with the zone field; applyKind shows one of the two.
    address->addWidget(m_contact, 1, 2);
    address->addLayout(contactRow, 2, 0, 1, 3);
    address->setRowStretch(3, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addLayout(upper, 1, 0);
    grid->addLayout(address, 2, 0);
    grid->setRowStretch(3, 1);
    setLayout(grid);

    // currentIndexChanged is overloaded in Qt 5, so the int version has to be named. Connecting
    // after the items were added keeps their automatic selection of item 0 from reaching the slot.
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerSensorInformation::comboBoxChange);
    connect(m_contact, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerSensorInformation::comboBoxChange);
    connect(m_icon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerSensorInformation::slotsIconEdit);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerSensorInformation::pushButtonSave_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerSensorInformation::slotsPageEnter);
}

void PageSettingRoomManagerSensorInformation::slotsPageEnter(QString sensorId, QString roomId)
{
    // Other pages' entries arrive on the same broadcast signal and must not overwrite this form.
    if (!isVisible())
        return;
    // Stays false unless the read below succeeds, so an unknown sensor is inserted on Save.
    m_existing = false;
    m_sensorId = sensorId.toInt();
    m_roomId = roomId.toInt();
    m_name->clear();
    m_icon->setIconName(kDefaultIcon);
    m_type->setCurrentIndex(kDry);
    m_subnetId->clear();
    m_deviceId->clear();
    m_zone->clear();
    m_contact->setCurrentIndex(0);
    // Set explicitly, since setCurrentIndex(kDry) emits nothing if the combo was already on Dry,
    // and the last sensor's radio would remain.
    m_second->setChecked(true);

    SecuritySensorForm stored;
    if (!readSecuritySensorForm(m_roomId, m_sensorId, stored))
        return;
    m_name->setText(stored.name);
    m_icon->setIconName(stored.iconName);
    // Has to come before the radios are set: a changed kind runs applyKind at once, which
    // overwrites the checked radio.
    m_type->setCurrentIndex(stored.sensorType == 2 ? 1 : stored.sensorType == 3 ? 2 : 0);
    m_subnetId->setText(QString::number(stored.subnetId));
    m_deviceId->setText(QString::number(stored.deviceId));
    // For this kind channel is the contact, 1 to 3, and condition 1 means the second radio. With
    // another condition the first radio stays, as applyKind has just checked it.
    if (stored.sensorType == 1) {
        if (stored.condition == 0)
            m_first->setChecked(true);
        else if (stored.condition == 1)
            m_second->setChecked(true);
        // A contact outside CH1..MOVE shows as CH1 rather than as no choice,
        // which a save would store as contact 0.
        const int contact = stored.channel >= 1 && stored.channel <= 3 ? stored.channel : 1;
        // Channel 3 gives index 2, MOVE, and the change signal renames the radios to match.
        m_contact->setCurrentIndex(contact - 1);
    } else {
        // For Dry the condition runs the other way round: 1 checks the first radio, 0 the second.
        // A value that is neither passes both tests, and the later one leaves the second checked.
        // Save writes the same mapping.
        if (stored.sensorType == 2) {
            if (stored.condition != 0)
                m_first->setChecked(true);
            if (stored.condition != 1)
                m_second->setChecked(true);
        }
        m_zone->setText(QString::number(stored.channel));
    }
    m_existing = true;
}

void PageSettingRoomManagerSensorInformation::comboBoxChange(int index)
{
    if (index < 0)
        return;
    // Both combos share this slot, so the sender tells which one changed.
    if (sender() == m_type)
        applyKind(index);
    else if (sender() == m_contact)
        nameRadios();
}

// Adapts the form to a kind. Q3N gets the contact combo and the radios, Dry the zone field and the
// radios, Zigbee the zone field alone. A radio choice made before is lost, because the same radio
// stands for different conditions in different kinds.
void PageSettingRoomManagerSensorInformation::applyKind(int index)
{
    const bool q3n = index == kQ3N;
    m_zone->setVisible(!q3n);
    m_contact->setVisible(q3n);
    const bool radios = index <= kDry;
    m_contactCaption->setVisible(radios);
    m_first->setVisible(radios);
    m_second->setVisible(radios);
    nameRadios();
    // Q3N and Dry both start at condition 0 this way: the first radio for Q3N, the second for Dry.
    if (index == kDry)
        m_second->setChecked(true);
    else
        m_first->setChecked(true);
}

void PageSettingRoomManagerSensorInformation::nameRadios()
{
    // Both combos count: with a kind other than Q3N, a contact left on MOVE in the hidden combo
    // must not change the captions.
    const bool move = m_type->currentIndex() == kQ3N && m_contact->currentIndex() == kContactMove;
    m_first->setText(move ? tr("NO MOVE") : tr("NO"));
    m_second->setText(move ? tr("MOVE") : tr("NC"));
}

void PageSettingRoomManagerSensorInformation::slotsIconEdit(QString iconName)
{
    IconSelectDlg dialog;
    dialog.iconKind = 4;
    // The kind must be set by now, since loadIcons() is not told it as an argument.
    dialog.loadIcons();
    if (dialog.exec() == Accepted && dialog.iconName != iconName)
        m_icon->setIconName(dialog.iconName);
}

void PageSettingRoomManagerSensorInformation::pushButtonSave_clicked()
{
    const QString incomplete = tr("Please input the complete content!");
    SecuritySensorForm form;
    form.sensorId = m_sensorId;
    form.roomId = m_roomId;
    form.name = m_name->text();
    form.subnetId = addressFieldValue(m_subnetId);
    form.deviceId = addressFieldValue(m_deviceId);
    // Checked ahead of the kind, as every kind needs a name and both address parts; 0 means not
    // filled in.
    if (form.name.isEmpty() || form.subnetId == 0 || form.deviceId == 0) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    form.sensorType = m_type->currentIndex() + 1;
    if (form.sensorType == 1) {
        form.channel = m_contact->currentIndex() + 1;
        // Q3N with MOVE and the second radio gives channel 3 and condition 1, which slotsPageEnter
        // turns back into the same choice.
        form.condition = m_second->isChecked() ? 1 : 0;
    } else {
        form.channel = addressFieldValue(m_zone);
        // The zone is tested here because Q3N does not use it and may leave the hidden field
        // blank.
        if (form.channel == 0) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        // Dry with the first radio gives 1 and with the second 0. Zigbee has no visible radios and
        // gets 0 whatever is checked.
        form.condition = form.sensorType == 2 && m_first->isChecked() ? 1 : 0;
    }
    form.iconName = m_icon->iconName();
    const bool saved = m_existing ? updateSecuritySensorForm(form) : insertSecuritySensorForm(form);
    // The page stays open with its input after a failure, so nothing has to be typed again.
    if (!saved) {
        emit g_broadcastSocket.signalsInformation(tr("The sensor could not be saved; nothing was changed"));
        return;
    }
    returnToRoomEditor(m_roomId);
}
