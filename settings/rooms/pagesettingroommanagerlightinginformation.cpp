/*
 * Edits one light through a form that is built once and refilled when the page is entered.
 * slotsPageEnter blanks the inputs before it reads the stored rows, so a light without rows starts
 * as an empty On/Off form. The kind combo decides through comboBoxChange and showFieldsOf which
 * address inputs are visible, also when slotsPageEnter sets it from code. Save checks the inputs
 * the chosen kind needs, gathers them in a LightFormRows and leaves for the room editor once the
 * storage call has succeeded. m_keptType links loading to saving: it carries a kind the combo has
 * no item for.
 */
#include "settings/rooms/pagesettingroommanagerlightinginformation.h"

#include "core/broadcastsocket.h"
#include "core/lightrecord.h"
#include "frame/iconselectdlg.h"
#include "frame/manageritem.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/lightformrows.h"

#include <QGridLayout>

namespace {

const QString kDefaultIcon = QStringLiteral("light_01_on");

// Column indexes into m_fields and m_labels; the captions and names arrays in the constructor
// follow the same order.
enum Column { Subnet = 0, Device = 1, Channel = 2 };

} // namespace

PageSettingRoomManagerLightingInformation::PageSettingRoomManagerLightingInformation(const QString &id,
                                                                                     const QString &name,
                                                                                     QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_type = new QtMaterialComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setEditable(false);
    // The kind travels as item data, so the items may be reordered, except that item 0 has to stay
    // On/Off: slotsPageEnter resets to index 0 and shows the On/Off fields.
    m_type->addItem(tr("On/Off"), LightTypeOnOff);
    m_type->addItem(tr("Adjust"), LightTypeDimmer);
    m_type->addItem(tr("RGB"), LightTypeMultiChannel);
    m_type->addItem(tr("HSB RGB"), LightTypeColor);
    m_type->addItem(tr("Scene"), LightTypeScene);
    m_type->addItem(tr("Dali DT8"), LightTypeTunableWhite);
    m_icon = new ManagerItem(ManagerItemLight, 0, QString(), kDefaultIcon, false, QColor(31, 41, 51), 192, 192, this);

    auto *address = new QGridLayout;
    address->setSpacing(20);
    const QString captions[3] = {tr("Subnet ID"), tr("Device ID"), tr("Channel NO")};
    const char *names[3] = {"subnet", "device", "channel"};
    // An address row takes two grid rows, captions above fields: row 1 goes to grid rows 2 and 3,
    // row 3 to 6 and 7. Object names count from 1, so the fields run from subnet1 to channel4.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            m_labels[row][column] = new QtMaterialLabel(captions[column], this);
            m_fields[row][column] = createAddressField(this);
            m_fields[row][column]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names[column])).arg(row + 1));
            address->addWidget(m_labels[row][column], row * 2, column);
            address->addWidget(m_fields[row][column], row * 2 + 1, column);
        }
    }
    // Area and Scene stand where row 2's Subnet ID and Device ID stand.
    m_areaLabel = new QtMaterialLabel(tr("Area"), this);
    m_sceneLabel = new QtMaterialLabel(tr("Scene"), this);
    m_area = createAddressField(this);
    m_area->setObjectName(QStringLiteral("area"));
    m_scene = createAddressField(this);
    m_scene->setObjectName(QStringLiteral("scene"));
    // The layout does not keep widgets in one cell apart; showFieldsOf does, by showing either
    // this set or the second address row.
    address->addWidget(m_areaLabel, 2, 0);
    address->addWidget(m_sceneLabel, 2, 1);
    address->addWidget(m_area, 3, 0);
    address->addWidget(m_scene, 3, 1);
    // Grid rows 0 to 7 are taken, so the empty row 8 absorbs spare height.
    address->setRowStretch(8, 1);

    QGridLayout *header = createNameTypeIconHeader(this, m_name, m_type, m_icon);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addLayout(header, 1, 0);
    grid->addLayout(address, 2, 0);
    grid->setRowStretch(3, 1);
    setLayout(grid);

    // Hides the overlapping inputs before the first entry. The combo already stands on item 0, and
    // its change slot is not connected yet.
    showFieldsOf(LightTypeOnOff);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerLightingInformation::slotsPageEnter);
    connect(m_type, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_icon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerLightingInformation::slotsIconEdit);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerLightingInformation::pushButtonSave_clicked);
}

// Subnet ID and Device ID of the first row stay visible for every kind. A scene light swaps the
// channel input for Area and Scene, and a multichannel light adds the three further rows. Hidden
// inputs keep their text, so Save has to choose its inputs by kind and not by what is filled in.
void PageSettingRoomManagerLightingInformation::showFieldsOf(int type)
{
    m_labels[0][Channel]->setVisible(type != LightTypeScene);
    m_fields[0][Channel]->setVisible(type != LightTypeScene);
    for (int row = 1; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            m_labels[row][column]->setVisible(type == LightTypeMultiChannel);
            m_fields[row][column]->setVisible(type == LightTypeMultiChannel);
        }
    }
    for (QWidget *scene : {static_cast<QWidget *>(m_areaLabel), static_cast<QWidget *>(m_sceneLabel),
                           static_cast<QWidget *>(m_area), static_cast<QWidget *>(m_scene)})
        scene->setVisible(type == LightTypeScene);
}

int PageSettingRoomManagerLightingInformation::selectedType() const
{
    return m_keptType >= 0 ? m_keptType : m_type->currentData().toInt();
}

void PageSettingRoomManagerLightingInformation::slotsPageEnter(QString lightId, QString roomId)
{
    // signalsPageEnter is a broadcast shared with other pages, so a page that is not showing must
    // ignore ids meant for another.
    if (!isVisible())
        return;
    m_lightId = lightId.toInt();
    m_roomId = roomId.toInt();
    // Reset by hand because setCurrentIndex(0) below signals nothing when the combo is already on
    // item 0; the previous light's kept kind would then be saved with this one.
    m_keptType = -1;

    m_name->clear();
    m_icon->setIconName(kDefaultIcon);
    m_type->setCurrentIndex(0);
    showFieldsOf(LightTypeOnOff);
    for (auto &row : m_fields) {
        for (QtMaterialLineEdit *field : row)
            field->clear();
    }
    m_area->clear();
    m_scene->clear();

    LightFormRows light;
    // On false the blank form stays, with both ids already set for Save.
    if (!readLightForm(m_lightId, m_roomId, light))
        return;
    m_name->setText(light.remark);
    m_icon->setIconName(light.iconOn);
    const int item = m_type->findData(light.type);
    // setCurrentIndex runs comboBoxChange at once, which shows the fields of the kind. In the
    // other branch the combo stays on item 0 and no signal follows, so nothing clears the kept
    // kind again.
    if (item >= 0)
        m_type->setCurrentIndex(item);
    else
        m_keptType = light.type;  // shown as "On/Off", kept unless another kind is picked

    // first() needs a nonempty list, so this relies on readLightForm returning true with at least
    // one channel.
    const LightFormChannel &main = light.channels.first();
    m_fields[0][Subnet]->setText(QString::number(main.subnetId));
    m_fields[0][Device]->setText(QString::number(main.deviceId));
    // For a scene, channel holds the area and usId the scene, the same mapping Save writes.
    if (light.type == LightTypeScene) {
        m_area->setText(QString::number(main.channel));
        m_scene->setText(QString::number(light.usId));
        return;
    }
    m_fields[0][Channel]->setText(QString::number(main.channel));
    if (light.type != LightTypeMultiChannel)
        return;
    for (const LightFormChannel &further : light.channels.mid(1)) {
        // rgb counts the rows from 1, as Save writes it: a stored rgb of 3 lands in m_fields[2],
        // the third row. The array has four rows, so rgb must lie within 1 to 4.
        const int row = further.rgb - 1;
        m_fields[row][Subnet]->setText(QString::number(further.subnetId));
        m_fields[row][Device]->setText(QString::number(further.deviceId));
        m_fields[row][Channel]->setText(QString::number(further.channel));
    }
}

void PageSettingRoomManagerLightingInformation::comboBoxChange(int index)
{
    if (sender() != m_type || index < 0)
        return;
    m_keptType = -1;
    showFieldsOf(m_type->itemData(index).toInt());
}

void PageSettingRoomManagerLightingInformation::slotsIconEdit(QString iconName)
{
    IconSelectDlg dialog;
    dialog.iconKind = 3;
    // loadIcons() takes no argument, so the kind of icon has to be in the dialog's field
    // beforehand.
    dialog.loadIcons();
    // The choice lives in the tile alone until Save reads it from there.
    if (dialog.exec() == Accepted && dialog.iconName != iconName)
        m_icon->setIconName(dialog.iconName);
}

void PageSettingRoomManagerLightingInformation::pushButtonSave_clicked()
{
    const QString incomplete = tr("Please input the complete content!");
    auto value = [this](int row, int column) { return addressFieldValue(m_fields[row][column]); };
    // These three are needed for every kind. A value of 0 counts as missing, so no address part of
    // 0 gets stored.
    if (m_name->text().isEmpty() || value(0, Subnet) == 0 || value(0, Device) == 0) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    LightFormRows light;
    light.lightId = m_lightId;
    light.roomId = m_roomId;
    light.type = selectedType();
    light.remark = m_name->text();
    light.iconOn = m_icon->iconName();

    if (light.type == LightTypeScene) {
        if (addressFieldValue(m_area) == 0 || addressFieldValue(m_scene) == 0) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        light.usId = addressFieldValue(m_scene);
        // The leading 0 is rgb: the rows are numbered for a multichannel light alone.
        light.channels.append({0, value(0, Subnet), value(0, Device), addressFieldValue(m_area)});
    } else {
        if (value(0, Channel) == 0) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        // The first row is already checked at this point, its subnet and device at the top and its
        // channel just above, so the loop covers indexes 1 and 2.
        if (light.type == LightTypeMultiChannel) {
            for (int row = 1; row <= 2; ++row) {
                for (int column = 0; column < 3; ++column) {
                    if (value(row, column) == 0) {
                        emit g_broadcastSocket.signalsInformation(incomplete);
                        return;
                    }
                }
            }
            // Row 4 (white) is optional; an incomplete one is left out.
            const int rows = value(3, Subnet) && value(3, Device) && value(3, Channel) ? 4 : 3;
            // With three complete rows and a fourth that has a subnet but no channel, rows is 3
            // and the channels get rgb 1, 2 and 3.
            for (int row = 0; row < rows; ++row)
                light.channels.append({row + 1, value(row, Subnet), value(row, Device), value(row, Channel)});
        } else {
            light.channels.append({0, value(0, Subnet), value(0, Device), value(0, Channel)});
        }
    }
    // On failure the page stays open with the input intact, so the user can try again.
    if (!saveLightForm(light)) {
        emit g_broadcastSocket.signalsInformation(tr("The light could not be saved; nothing was changed"));
        return;
    }
    returnToRoomEditor(m_roomId);
}
