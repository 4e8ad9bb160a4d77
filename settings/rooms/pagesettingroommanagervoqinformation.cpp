/*
 * Edits one VOQ point of a room, carrying it from the stored row through the form and back. A
 * broadcast passes in the ids; the form is reset to defaults, then filled if a row exists. The
 * combo's index is the point's kind and decides which fields show, which presets and limits apply
 * and what is saved, so it must be set before the values. Typing is cut at the kind's upper limit,
 * and leaving a field repairs its lower limit and the order of the pair. Save checks again, since
 * such a repair can still leave an empty range.
 */
#include "settings/rooms/pagesettingroommanagervoqinformation.h"

#include "core/broadcastsocket.h"
#include "core/decimaltext.h"
#include "core/voqrecord.h"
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
#include "storage/voqpointrows.h"

#include <QGridLayout>

namespace {

// Used both when the tile is built and when the page is entered, so a new point does not inherit
// the icon of the point shown before.
const QString kDefaultIcon = QStringLiteral("voq_01");

// A range field's number; a text that is not a number counts as 0.
double numberOf(const QLineEdit *edit)
{
    return edit->text().toDouble();
}

// The two kinds that have a measuring range and a signal range. Visibility, presets and the upper
// limit depend on this one test, so they stay in step.
bool analogInput(int type)
{
    return type == VoqVoltageInput || type == VoqCurrentInput;
}

} // namespace

// Fields get their starting texts before any signal is connected, so neither the presets nor the
// upper limit run during construction. The page is the parent of the widgets and deletes them with
// itself.
PageSettingRoomManagerVOQInformation::PageSettingRoomManagerVOQInformation(const QString &id, const QString &name,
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
    // The position of an entry is the kind that Save stores in row.type, so reordering or
    // inserting entries would change the meaning of rows already stored.
    m_type->addItems({tr("0-10V Input"), tr("4-20mA Input"), tr("Temperature Sensor"), tr("Digital Input"),
                      tr("Digital Output"), tr("Analog Output")});
    m_icon = new ManagerItem(ManagerItemVoqPoint, 0, QString(), kDefaultIcon, false, QColor(31, 41, 51), 192, 192,
                             this);
    m_subnet = createAddressField(this);
    m_subnet->setObjectName(QStringLiteral("subnet"));
    m_device = createAddressField(this);
    m_device->setObjectName(QStringLiteral("device"));
    m_channel = createAddressField(this);
    m_channel->setObjectName(QStringLiteral("channel"));
    m_unit = textEdit(QStringLiteral("unit"), QStringLiteral("V"));
    m_close = textEdit(QStringLiteral("close"), QString());
    m_measureLow = textEdit(QStringLiteral("measureLow"), QStringLiteral("0"));
    m_open = textEdit(QStringLiteral("open"), QString());
    m_measureHigh = textEdit(QStringLiteral("measureHigh"), QStringLiteral("10"));
    m_minValue = textEdit(QStringLiteral("minValue"), QStringLiteral("0"));
    m_maxValue = textEdit(QStringLiteral("maxValue"), QStringLiteral("10"));
    m_unitLabel = new QtMaterialLabel(tr("Unit"), this);
    m_closeLabel = new QtMaterialLabel(tr("Close"), this);
    m_measureLowLabel = new QtMaterialLabel(tr("Measure Low"), this);
    m_openLabel = new QtMaterialLabel(tr("Open"), this);
    m_measureHighLabel = new QtMaterialLabel(tr("Measure High"), this);
    m_minValueLabel = new QtMaterialLabel(tr("Min Value"), this);
    m_maxValueLabel = new QtMaterialLabel(tr("Max Value"), this);

    QGridLayout *header = createNameTypeIconHeader(this, m_name, m_type, m_icon);

    auto *address = new QGridLayout;
    address->setSpacing(20);
    addCaptionedRow(this, address, 0, {tr("Subnet ID"), tr("Device ID"), tr("Channel NO")}, {m_subnet, m_device, m_channel});
    // Close and Open share their cells with Unit and Measure Low.
    address->addWidget(m_unitLabel, 2, 0);
    address->addWidget(m_closeLabel, 2, 0);
    address->addWidget(m_measureLowLabel, 2, 1);
    address->addWidget(m_openLabel, 2, 1);
    address->addWidget(m_measureHighLabel, 2, 2);
    address->addWidget(m_unit, 3, 0);
    address->addWidget(m_close, 3, 0);
    address->addWidget(m_measureLow, 3, 1);
    address->addWidget(m_open, 3, 1);
    address->addWidget(m_measureHigh, 3, 2);
    address->addWidget(m_minValueLabel, 4, 0);
    address->addWidget(m_maxValueLabel, 4, 1);
    address->addWidget(m_minValue, 5, 0);
    address->addWidget(m_maxValue, 5, 1);
    address->setRowStretch(6, 1);

    auto *grid = new QGridLayout;
    // Keeps the layout from imposing its own minimum size on the page, whichever fields are
    // showing.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addLayout(header, 1, 0);
    grid->addLayout(address, 2, 0);
    grid->setRowStretch(3, 1);
    setLayout(grid);

    // The combo already stands at index 0, the voltage input, but its signal is not connected yet,
    // so comboBoxChange has not run. The fields that share cells with Unit and Measure Low must be
    // hidden by hand or they would overlap.
    for (QWidget *hidden : {static_cast<QWidget *>(m_open), static_cast<QWidget *>(m_close),
                            static_cast<QWidget *>(m_openLabel), static_cast<QWidget *>(m_closeLabel)})
        hidden->hide();

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerVOQInformation::slotsPageEnter);
    // A connection by name is resolved at run time: renaming the slot would still compile, but the
    // kind would no longer switch the fields.
    connect(m_type, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_icon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerVOQInformation::slotsIconEdit);
    // Only the signal range has an upper limit while typing; the measuring range may be as large
    // as the user needs.
    for (QtMaterialLineEdit *edit : {m_minValue, m_maxValue})
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerVOQInformation::textChanged);
    for (QtMaterialLineEdit *edit : {m_measureLow, m_measureHigh, m_minValue, m_maxValue})
        connect(edit, &QLineEdit::editingFinished, this, &PageSettingRoomManagerVOQInformation::editingFinished);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerVOQInformation::pushButtonSave_clicked);
}

// Creates a field owned by the page. The text is set before the caller can connect anything, so it
// triggers no slot.
QtMaterialLineEdit *PageSettingRoomManagerVOQInformation::textEdit(const QString &objectName, const QString &text)
{
    auto *edit = new QtMaterialLineEdit(this);
    edit->setObjectName(objectName);
    edit->setText(text);
    return edit;
}

int PageSettingRoomManagerVOQInformation::currentType() const
{
    // With nothing selected the index is -1, which becomes the voltage input here, so callers need
    // no case for a missing selection.
    const int index = m_type->currentIndex();
    return index >= 1 && index <= 5 ? index : VoqVoltageInput;
}

// Resets the form first and reads the row second. If no row is found, the defaults stay as the
// form of a new point, and the ids kept here are the ones Save will use.
void PageSettingRoomManagerVOQInformation::slotsPageEnter(QString voqId, QString roomId)
{
    // The signal is broadcast, so a page that is not showing must ignore it; otherwise it would
    // take ids meant for another page. The page therefore has to be visible before the signal is
    // sent.
    if (!isVisible())
        return;
    m_voqId = voqId.toInt();
    m_roomId = roomId.toInt();

    m_name->clear();
    m_icon->setIconName(kDefaultIcon);
    m_type->setCurrentIndex(0);
    // setCurrentIndex emits nothing when the index is already 0, so the visibility and presets are
    // applied by a direct call as well.
    comboBoxChange(0);
    for (QtMaterialLineEdit *edit : {m_subnet, m_device, m_channel, m_open, m_close})
        edit->clear();
    m_unit->setText(QStringLiteral("V"));
    m_measureLow->setText(QStringLiteral("0"));
    m_measureHigh->setText(QStringLiteral("10"));
    m_minValue->setText(QStringLiteral("0"));
    m_maxValue->setText(QStringLiteral("10"));

    VoqPointRow row;
    if (!readVoqPoint(m_voqId, m_roomId, row))
        return;
    m_name->setText(row.remark);
    m_icon->setIconName(row.iconName);
    // The kind first: its presets are then overwritten by the stored texts.
    m_type->setCurrentIndex(row.type >= 1 && row.type <= 5 ? row.type : 0);
    // Setting the kind before the values also matters for the upper limit: a current input's
    // maximum of 20 would be cut to 10 if the combo still stood at the voltage input.
    m_subnet->setText(QString::number(row.subnetId));
    m_device->setText(QString::number(row.deviceId));
    m_channel->setText(QString::number(row.channel));
    // Only the fields of the stored kind are filled. The others keep their reset values, which
    // become visible only if the user changes the kind.
    switch (row.type) {
    case VoqVoltageInput:
    case VoqCurrentInput:
        m_unit->setText(row.unit);
        m_measureLow->setText(decimalText(row.measureLow, 1));
        m_measureHigh->setText(decimalText(row.measureHigh, 1));
        m_minValue->setText(decimalText(row.minValue, 1));
        m_maxValue->setText(decimalText(row.maxValue, 1));
        break;
    case VoqDryContact:
        m_open->setText(row.open);
        m_close->setText(row.close);
        break;
    case VoqLevelOutput:
        m_unit->setText(row.unit);
        break;
    default:
        break;
    }
}

// Shows the fields of the new kind and puts in its presets, overwriting what was typed in the
// ranges. The combo has already changed when this runs, so textChanged judges the presets by the
// new kind: going from voltage to current, 20 is accepted and not cut to 10.
void PageSettingRoomManagerVOQInformation::comboBoxChange(int index)
{
    // Qt reports -1 when the combo loses its selection; the fields then stay as they are.
    if (index < 0)
        return;
    const int type = index <= 5 ? index : VoqVoltageInput;
    const bool unit = analogInput(type) || type == VoqLevelOutput;
    m_unitLabel->setVisible(unit);
    m_unit->setVisible(unit);
    for (QWidget *range : {static_cast<QWidget *>(m_measureLowLabel), static_cast<QWidget *>(m_measureLow),
                           static_cast<QWidget *>(m_measureHighLabel), static_cast<QWidget *>(m_measureHigh),
                           static_cast<QWidget *>(m_minValueLabel), static_cast<QWidget *>(m_minValue),
                           static_cast<QWidget *>(m_maxValueLabel), static_cast<QWidget *>(m_maxValue)})
        range->setVisible(analogInput(type));
    for (QWidget *state : {static_cast<QWidget *>(m_openLabel), static_cast<QWidget *>(m_open),
                           static_cast<QWidget *>(m_closeLabel), static_cast<QWidget *>(m_close)})
        state->setVisible(type == VoqDryContact);

    if (analogInput(type)) {
        const bool current = type == VoqCurrentInput;
        m_unit->setText(current ? QStringLiteral("mA") : QStringLiteral("V"));
        m_measureLow->setText(QStringLiteral("0"));
        m_measureHigh->setText(QStringLiteral("10"));
        m_minValue->setText(current ? QStringLiteral("4") : QStringLiteral("0"));
        m_maxValue->setText(current ? QStringLiteral("20") : QStringLiteral("10"));
    } else if (type == VoqLevelOutput) {
        // This kind has no usual unit to offer. Clearing the field removes the unit of the
        // previous kind, and Save refuses the point until one is entered.
        m_unit->clear();
    }
}

// Enforces the upper limit on each change of the signal range. Typing 25 for a current input gives
// 20; setText then calls this slot again, but 20 is not above 20, so it ends there. The lower
// limit cannot be enforced here: the 1 on the way to 12 would at once become 4.
void PageSettingRoomManagerVOQInformation::textChanged(QString text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const int type = currentType();
    if (!analogInput(type))
        return;
    const double top = type == VoqCurrentInput ? 20 : 10;
    if (text.toDouble() > top)
        edit->setText(QString::number(top));
}

// Repairs a range field once the user leaves it or presses Return. setText does not emit
// editingFinished, so the corrections made here do not call the slot again.
void PageSettingRoomManagerVOQInformation::editingFinished()
{
    QObject *edit = sender();
    if (edit == m_measureLow || edit == m_measureHigh) {
        auto *field = static_cast<QLineEdit *>(edit);
        if (field->text().isEmpty() || numberOf(field) < 0)
            field->setText(QStringLiteral("0"));
        // An unordered pair is repaired at its low end: 12 to 10 becomes 0 to 10. A high end of 0
        // leaves 0 to 0, which Save refuses.
        if (!(numberOf(m_measureLow) < numberOf(m_measureHigh)))
            m_measureLow->setText(QStringLiteral("0"));
        return;
    }
    if (edit != m_minValue && edit != m_maxValue)
        return;
    auto *field = static_cast<QLineEdit *>(edit);
    const int type = currentType();
    if (type == VoqVoltageInput) {
        if (field->text().isEmpty() || numberOf(field) < 0)
            field->setText(QStringLiteral("0"));
        if (!(numberOf(m_minValue) < numberOf(m_maxValue)))
            m_minValue->setText(QStringLiteral("0"));
    } else if (type == VoqCurrentInput) {
        // An empty text counts as 0 and so is below 4, which is why this branch needs no separate
        // test for it.
        if (numberOf(field) < 4)
            field->setText(QStringLiteral("4"));
        // A maximum entered as 3 has just become 4, so the minimum also falls to 4; the empty
        // range 4 to 4 is left for Save to refuse.
        if (!(numberOf(m_minValue) < numberOf(m_maxValue)))
            m_minValue->setText(QStringLiteral("4"));
    }
}

void PageSettingRoomManagerVOQInformation::slotsIconEdit(QString iconName)
{
    IconSelectDlg dialog;
    dialog.iconKind = 6;
    dialog.loadIcons();
    // Only the tile changes here. The choice reaches the stored row when Save reads the tile's
    // icon name, so leaving the page without saving drops it.
    if (dialog.exec() == Accepted && dialog.iconName != iconName)
        m_icon->setIconName(dialog.iconName);
}

// Each failed check shows a message and returns before anything is written, so the user stays on
// the page with the input intact.
void PageSettingRoomManagerVOQInformation::pushButtonSave_clicked()
{
    const QString incomplete = tr("Please input the complete content!");
    // An address part of 0 counts as missing, in the same way as an empty name.
    if (m_name->text().isEmpty() || addressFieldValue(m_subnet) == 0 || addressFieldValue(m_device) == 0
        || addressFieldValue(m_channel) == 0) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    // Only the fields of the chosen kind are copied below; the rest keep the defaults of a fresh
    // VoqPointRow. A point changed from voltage input to temperature sensor thus does not carry
    // its old unit and ranges along.
    VoqPointRow row;
    row.voqId = m_voqId;
    row.roomId = m_roomId;
    row.type = currentType();
    row.remark = m_name->text();
    row.iconName = m_icon->iconName();
    row.subnetId = addressFieldValue(m_subnet);
    row.deviceId = addressFieldValue(m_device);
    row.channel = addressFieldValue(m_channel);
    switch (row.type) {
    case VoqDryContact:
        if (m_open->text().isEmpty() || m_close->text().isEmpty()) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        row.open = m_open->text();
        row.close = m_close->text();
        break;
    case VoqLevelOutput:
        if (m_unit->text().isEmpty()) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        row.unit = m_unit->text();
        break;
    case VoqVoltageInput:
    case VoqCurrentInput:
        for (const QtMaterialLineEdit *edit : {m_unit, m_measureLow, m_measureHigh, m_minValue, m_maxValue}) {
            if (edit->text().isEmpty()) {
                emit g_broadcastSocket.signalsInformation(incomplete);
                return;
            }
        }
        // Both ranges must have a positive width, so 4 to 4 is refused. Written as a negated
        // comparison, the test also refuses a difference that is not a number.
        if (!(numberOf(m_measureHigh) - numberOf(m_measureLow) > 0)
            || !(numberOf(m_maxValue) - numberOf(m_minValue) > 0)) {
            emit g_broadcastSocket.signalsInformation(tr("Please input a valid range value!"));
            return;
        }
        row.unit = m_unit->text();
        row.measureLow = numberOf(m_measureLow);
        row.measureHigh = numberOf(m_measureHigh);
        row.minValue = numberOf(m_minValue);
        row.maxValue = numberOf(m_maxValue);
        break;
    default:
        break;
    }
    if (!saveVoqPoint(row)) {
        emit g_broadcastSocket.signalsInformation(tr("The VOQ point could not be saved; nothing was changed"));
        return;
    }
    // Reached only after a successful write; on failure the page stays open so that the user can
    // try again.
    returnToRoomEditor(m_roomId);
}
