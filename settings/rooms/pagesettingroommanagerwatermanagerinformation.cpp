/*
 * Edits a room's water manager: its name, the addresses of meter, temperature, tank and pump, and
 * the tank's capacity and signal ranges. Entering the page resets the form, then loads a stored
 * record if there is one, and m_existing remembers the outcome so that Save knows whether to
 * update or insert. The type combo supplies presets and limits for the signal range, so it is set
 * before the values, and the loading flag suspends the upper limit while stored values go in. An
 * address group may be left empty, but one that is begun must be completed before the record is
 * written.
 */
#include "settings/rooms/pagesettingroommanagerwatermanagerinformation.h"

#include "core/broadcastsocket.h"
#include "core/decimaltext.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "settings/rooms/addressfield.h"
#include "settings/rooms/formlayout.h"
#include "settings/rooms/formnavigation.h"
#include "storage/watermanagerformrows.h"

#include <QGridLayout>

namespace {

// An empty text gives 0, so callers that must tell empty from 0 test the text itself.
double doubleOf(const QLineEdit *edit)
{
    return edit->text().toDouble();
}

QString oneDecimal(double value)
{
    return decimalText(value, 1);
}

} // namespace

// Builds the form and connects its signals last, so that the starting texts and the combo's first
// selection do not run the slots.
PageSettingRoomManagerWaterManagerInformation::PageSettingRoomManagerWaterManagerInformation(const QString &id,
                                                                                             const QString &name,
                                                                                             QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_save->setObjectName(QStringLiteral("save"));
    m_name = new QtMaterialLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    // These names, the headings, the heading rows and the address list in Save are matched by
    // position, so each must follow the order of the Group values. A new group needs an entry in
    // every one of them.
    const char *const groupNames[GroupCount] = {"meter", "temp", "tank", "pump"};
    const char *const fieldNames[3] = {"SubnetId", "DeviceId", "Channel"};
    for (int group = 0; group < GroupCount; ++group) {
        for (int field = 0; field < 3; ++field) {
            QtMaterialLineEdit *edit = createAddressField(this);
            // Joins group and field into one name, for example "meterSubnetId" for group 0 and
            // field 0.
            edit->setObjectName(QLatin1String(groupNames[group]) + QLatin1String(fieldNames[field]));
            m_address[group][field] = edit;
        }
    }
    m_type = new QtMaterialComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->setEditable(false);
    m_type->addItems({tr("Voltage"), tr("Current")});
    m_unit = new QtMaterialLineEdit(this);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_unit->setText(tr("L"));
    m_minCapacity = createNumberField(QStringLiteral("minCapacity"), tr("0"));
    m_maxCapacity = createNumberField(QStringLiteral("maxCapacity"), tr("1000"));
    m_minValue = createNumberField(QStringLiteral("minValue"), tr("0"));
    m_maxValue = createNumberField(QStringLiteral("maxValue"), tr("10"));

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 2, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 0);
    grid->addWidget(m_name, 2, 0, 1, 3);
    const QString headings[GroupCount] = {tr("Water Meter"), tr("Water Temp"), tr("Water Tank"), tr("Water Pump")};
    // Each captioned row is given two grid rows. The meter heading in row 3 has its address in 4
    // and 5, so the next heading stands in 6. The tank needs 10 to 15 for its address and two rows
    // of settings, which moves the pump to 16.
    const int headingRows[GroupCount] = {3, 6, 9, 16};
    for (int group = 0; group < GroupCount; ++group) {
        const int row = headingRows[group];
        grid->addWidget(new QtMaterialLabel(headings[group], 5, this), row, 0);
        addCaptionedRow(this, grid, row + 1, {tr("Subnet ID"), tr("Device ID"), tr("Channel NO")},
                        {m_address[group][0], m_address[group][1], m_address[group][2]});
    }
    addCaptionedRow(this, grid, 12, {tr("Type"), tr("Min Capacity"), tr("Max Capacity")},
                    {m_type, m_minCapacity, m_maxCapacity});
    addCaptionedRow(this, grid, 14, {tr("Unit"), tr("Min Value"), tr("Max Value")}, {m_unit, m_minValue, m_maxValue});
    grid->setRowStretch(19, 1);
    setLayout(grid);

    connect(m_minValue, &QLineEdit::textChanged, this, &PageSettingRoomManagerWaterManagerInformation::textChanged);
    connect(m_maxValue, &QLineEdit::textChanged, this, &PageSettingRoomManagerWaterManagerInformation::textChanged);
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerWaterManagerInformation::comboBoxChange);
    connect(m_save, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerWaterManagerInformation::pushButtonSave_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerWaterManagerInformation::slotsPageEnter);
}

// Creates a numeric field that is checked when the user leaves it. setText does not emit
// editingFinished, so the starting text is not checked. The upper limit is connected separately,
// because it holds for the signal values and not for the capacities.
QtMaterialLineEdit *PageSettingRoomManagerWaterManagerInformation::createNumberField(const QString &objectName,
                                                                                   const QString &text)
{
    auto *edit = new QtMaterialLineEdit(this);
    edit->setObjectName(objectName);
    edit->setText(text);
    connect(edit, &QLineEdit::editingFinished, this, &PageSettingRoomManagerWaterManagerInformation::editingFinished);
    return edit;
}

// Fills one group's fields, or leaves them untouched when the address is not set up. It does not
// clear them itself, so the caller must have emptied the form first.
void PageSettingRoomManagerWaterManagerInformation::showAddress(Group group, int subnetId, int deviceId, int channel)
{
    // A group with a 0 in its address is not set up and shows empty.
    if (subnetId <= 0 || deviceId <= 0 || channel <= 0)
        return;
    m_address[group][0]->setText(QString::number(subnetId));
    m_address[group][1]->setText(QString::number(deviceId));
    m_address[group][2]->setText(QString::number(channel));
}

// Loads the record for the given ids, or leaves a form with defaults when none is found.
void PageSettingRoomManagerWaterManagerInformation::slotsPageEnter(QString waterManagerId, QString roomId)
{
    // The broadcast also arrives while another page is showing; a hidden page must keep its state
    // and not take over ids meant for that page.
    if (!isVisible())
        return;
    // Cleared before the read and set again only at the very end, so a failed read leaves the form
    // in insert mode, even if the page showed a stored record before.
    m_existing = false;
    m_waterManagerId = waterManagerId.toInt();
    m_roomId = roomId.toInt();
    m_name->clear();
    for (const AddressFields &fields : m_address) {
        for (QtMaterialLineEdit *edit : fields)
            edit->clear();
    }
    // The combo comes before the values: if the index changes, comboBoxChange writes its presets,
    // and the texts below must have the last word.
    m_type->setCurrentIndex(0);
    m_unit->setText(tr("L"));
    m_minCapacity->setText(tr("0"));
    m_maxCapacity->setText(tr("1000"));
    m_minValue->setText(tr("0"));
    m_maxValue->setText(tr("10"));

    WaterManagerForm stored;
    if (!readWaterManagerForm(m_roomId, m_waterManagerId, stored))
        return;
    m_name->setText(stored.name);
    showAddress(Meter, stored.meter.subnetId, stored.meter.deviceId, stored.meter.channel);
    showAddress(Temperature, stored.temperature.subnetId, stored.temperature.deviceId, stored.temperature.channel);
    showAddress(Tank, stored.tank.subnetId, stored.tank.deviceId, stored.tank.channel);
    showAddress(Pump, stored.pump.subnetId, stored.pump.deviceId, stored.pump.channel);
    // The tank settings come back as stored, also for a tank without an address,
    // so that a save keeps them; and unclamped, so that a save does not cut them.
    if (stored.hasTankSettings) {
        // Any stored type other than 0 selects Current. The presets this may trigger are
        // overwritten by the stored values that follow.
        m_type->setCurrentIndex(stored.tankType != 0 ? 1 : 0);
        // While this is set, textChanged leaves the texts alone, so a stored maximum of 12 on a
        // voltage tank is shown as it is and not cut to 10. It must be cleared again afterwards,
        // or the upper limit would stay off for the user's typing.
        loading = true;
        m_unit->setText(stored.tankUnit);
        m_minCapacity->setText(oneDecimal(stored.minCapacity));
        m_maxCapacity->setText(oneDecimal(stored.maxCapacity));
        m_minValue->setText(oneDecimal(stored.minValue));
        m_maxValue->setText(oneDecimal(stored.maxValue));
        loading = false;
    }
    m_existing = true;
}

// Puts in the signal range of the chosen type: 0 to 10 for Voltage, 4 to 20 for Current. The combo
// already holds the new index, so textChanged checks the 20 against the limit of 20.
void PageSettingRoomManagerWaterManagerInformation::comboBoxChange(int index)
{
    // Acts only on the combo's own signal, so a direct call does nothing; an index of -1 means
    // that nothing is selected.
    if (sender() != m_type || index < 0)
        return;
    const bool current = index != 0;
    m_minValue->setText(current ? tr("4") : tr("0"));
    m_maxValue->setText(current ? tr("20") : tr("10"));
}

// Cuts a signal value at the top of its type as it is typed: 12 becomes 10 for Voltage. The
// setText calls this slot once more, where 10 is no longer above the limit, and the chain ends.
void PageSettingRoomManagerWaterManagerInformation::textChanged(QString text)
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    if (loading || (edit != m_minValue && edit != m_maxValue))
        return;
    const double highest = m_type->currentIndex() > 0 ? 20 : 10;
    if (text.toDouble() > highest)
        edit->setText(QString::number(highest));
}

// Repairs lower limits and order when a field is left, since a number still being typed may be too
// small for a moment. Where a pair is out of order, the minimum gives way and the maximum is kept.
void PageSettingRoomManagerWaterManagerInformation::editingFinished()
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    if (edit == m_minValue || edit == m_maxValue) {
        if (m_type->currentIndex() > 0) {
            // Covers the empty field too, because it counts as 0.
            if (doubleOf(edit) < 4)
                edit->setText(tr("4"));
            // With 15 as minimum and 8 as maximum, the minimum becomes 4. If the maximum is itself
            // 4, the pair stays empty and Save refuses it for a tank in use.
            if (doubleOf(m_minValue) >= doubleOf(m_maxValue))
                m_minValue->setText(tr("4"));
        } else {
            if (edit->text().isEmpty() || doubleOf(edit) < 0)
                edit->setText(tr("0"));
            if (doubleOf(m_minValue) >= doubleOf(m_maxValue))
                m_minValue->setText(tr("0"));
        }
    } else if (edit == m_minCapacity || edit == m_maxCapacity) {
        if (edit->text().isEmpty() || doubleOf(edit) < 0)
            edit->setText(tr("0"));
        // Capacities have no upper limit, only their order: 500 to 300 becomes 0 to 300.
        if (doubleOf(m_minCapacity) >= doubleOf(m_maxCapacity))
            m_minCapacity->setText(tr("0"));
    }
}

// Looks at the texts and not at the numbers, so a field holding just "0" counts as begun. Together
// with groupComplete it separates a group left out on purpose from one filled in halfway.
bool PageSettingRoomManagerWaterManagerInformation::groupStarted(Group group) const
{
    for (const QtMaterialLineEdit *edit : m_address[group]) {
        if (!edit->text().isEmpty())
            return true;
    }
    return false;
}

// Requires a value other than 0 in each of the three fields, the same rule by which showAddress
// takes a stored group as set up.
bool PageSettingRoomManagerWaterManagerInformation::groupComplete(Group group) const
{
    for (const QtMaterialLineEdit *edit : m_address[group]) {
        if (addressFieldValue(edit) == 0)
            return false;
    }
    return true;
}

// Checks the name, then that at least one address part is given, then each group that was begun.
// Nothing is written until these checks pass, and a refusal leaves the input on the page.
void PageSettingRoomManagerWaterManagerInformation::pushButtonSave_clicked()
{
    const QString incomplete = tr("Please input the complete content!");
    if (m_name->text().isEmpty()) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    bool anyAddress = false;
    for (const AddressFields &fields : m_address) {
        for (const QtMaterialLineEdit *edit : fields)
            anyAddress = anyAddress || addressFieldValue(edit) != 0;
    }
    if (!anyAddress) {
        emit g_broadcastSocket.signalsInformation(incomplete);
        return;
    }
    for (Group group : {Meter, Temperature, Tank, Pump}) {
        // A group with three empty fields is optional and skipped. One with only a subnet ID goes
        // on to the check and is refused as incomplete.
        if (!groupStarted(group))
            continue;
        bool complete = groupComplete(group);
        // The tank is usable only with its unit and both ranges, so these count towards its
        // completeness; for a tank without an address they are not checked.
        if (group == Tank) {
            for (const QtMaterialLineEdit *edit : {m_unit, m_minCapacity, m_maxCapacity, m_minValue, m_maxValue})
                complete = complete && !edit->text().isEmpty();
        }
        if (!complete) {
            emit g_broadcastSocket.signalsInformation(incomplete);
            return;
        }
        // Equal ends are refused as well, which catches the 0 to 0 or 4 to 4 that editingFinished
        // can leave behind.
        if (group == Tank
            && (doubleOf(m_maxCapacity) <= doubleOf(m_minCapacity) || doubleOf(m_maxValue) <= doubleOf(m_minValue))) {
            emit g_broadcastSocket.signalsInformation(tr("Please input a valid range value!"));
            return;
        }
    }

    WaterManagerForm form;
    form.waterManagerId = m_waterManagerId;
    form.roomId = m_roomId;
    form.name = m_name->text();
    // Pointers into the form let one loop fill the four addresses, in the same order as m_address.
    WaterAddress *addresses[GroupCount] = {&form.meter, &form.temperature, &form.tank, &form.pump};
    for (int group = 0; group < GroupCount; ++group) {
        addresses[group]->subnetId = addressFieldValue(m_address[group][0]);
        addresses[group]->deviceId = addressFieldValue(m_address[group][1]);
        addresses[group]->channel = addressFieldValue(m_address[group][2]);
    }
    // The settings are copied whether or not the tank has an address, which is what keeps them
    // through a load and save. The index is stored directly: 0 for Voltage, 1 for Current.
    form.tankType = m_type->currentIndex();
    form.tankUnit = m_unit->text();
    form.minCapacity = doubleOf(m_minCapacity);
    form.maxCapacity = doubleOf(m_maxCapacity);
    form.minValue = doubleOf(m_minValue);
    form.maxValue = doubleOf(m_maxValue);
    // m_existing comes from the read on entering the page, so the choice rests on whether a record
    // was found then, not on the value of the id.
    const bool saved = m_existing ? updateWaterManagerForm(form) : insertWaterManagerForm(form);
    if (!saved) {
        emit g_broadcastSocket.signalsInformation(tr("The water manager could not be saved; nothing was changed"));
        return;
    }
    returnToRoomEditor(m_roomId);
}
