/*
 * Builds the form for a room's power meter and moves its contents between the widgets and a
 * PowerMeterTexts record. loadRecord fills the form and remembers the room, the radio buttons
 * decide which fields show, and editingFinished repairs values as the user leaves them.
 * slotsPageLeave then judges the address fields through classify and acts on the stored row. The
 * room id is the state that ties these together: it is set by loadRecord and used up by the first
 * leave, so without a fresh load nothing is written.
 */
#include "settings/rooms/pagesettingroommanagerenergymeter.h"

#include "core/broadcastsocket.h"
#include "core/decimaltext.h"
#include "core/powermeterrecord.h"
#include "frame/pageids.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialradiobutton.h"
#include "settings/rooms/addressfield.h"
#include "storage/energymeterrows.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QIntValidator>
#include <QtNumeric>

namespace {

// Partial is kept apart from Empty so that a half-typed address cannot delete the stored row.
enum class Entry { Complete, Empty, Partial };

// Spaces alone count as no text, so a form holding nothing else is still Empty.
bool blank(const QLineEdit *field)
{
    return field->text().trimmed().isEmpty();
}

// Empty when no field holds anything; complete when every required field
// holds an address and the optional ones are all given or all left empty.
Entry classify(const QList<QLineEdit *> &required, const QList<QLineEdit *> &optional, bool &withOptional)
{
    bool anyText = false;
    bool requiredOk = true;
    for (const QLineEdit *field : required) {
        anyText = anyText || !blank(field);
        requiredOk = requiredOk && addressFieldValue(field) > 0;
    }
    // Blank and usable fields are counted apart because a field can hold text that is no usable
    // address. With four optional fields of which two hold addresses, both counts are 2, neither
    // equals 4, and the entry is Partial.
    int optionalBlank = 0;
    int optionalOk = 0;
    for (const QLineEdit *field : optional) {
        anyText = anyText || !blank(field);
        optionalBlank += blank(field) ? 1 : 0;
        optionalOk += addressFieldValue(field) > 0 ? 1 : 0;
    }
    // Without the isEmpty test, 0 == 0 would report optional addresses for a source that has none.
    withOptional = !optional.isEmpty() && optionalOk == optional.size();
    // This must come before the required check: an untouched form also fails requiredOk and would
    // end as Partial, so its row would never be deleted.
    if (!anyText)
        return Entry::Empty;
    if (!requiredOk || (optionalBlank != optional.size() && !withOptional))
        return Entry::Partial;
    return Entry::Complete;
}

QString joined(int a, int b, int c)
{
    return QStringLiteral("%1-%2-%3").arg(a).arg(b).arg(c);
}

// One decimal, with a point whatever the user's locale: the meter readers parse it so.
QString priceText(float price)
{
    return decimalText(double(price), 1);
}

// toFloat expects a decimal point whatever the locale and gives 0 for text it cannot parse, so
// "1,5" yields 0 and repairField replaces it with the default price.
float priceValue(const QLineEdit *field)
{
    return field->text().trimmed().toFloat();
}

// The grid has no parent yet; addLayout in the constructor hands it to the page's own grid.
QGridLayout *innerGrid()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    return grid;
}

} // namespace

PageSettingRoomManagerEnergyMeter::PageSettingRoomManagerEnergyMeter(QWidget *parent) : MyDialog(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const char *sources[3] = {QT_TR_NOOP("Orvo"), QT_TR_NOOP("Devices"), QT_TR_NOOP("3 Phase Meter")};
    auto *sourceGrid = innerGrid();
    for (int type = 0; type < 3; ++type) {
        m_source[type] = new QtMaterialRadioButton(tr(sources[type]));
        // The group id equals the array index, so checkedId gives the type that is stored. The
        // order of the buttons therefore has to match the PowerMeter constants.
        m_group->addButton(m_source[type], type);
        sourceGrid->addWidget(m_source[type], 0, type);
        connect(m_source[type], &QtMaterialRadioButton::clicked, this,
                &PageSettingRoomManagerEnergyMeter::radioButtonDataSource_clicked);
    }
    sourceGrid->setRowStretch(1, 1);

    auto *addressGrid = innerGrid();
    // Each phase takes two rows, captions on 2 * phase and fields below them. Phase 2 ends on row
    // 5, which leaves row 6 to absorb the spare height.
    for (int phase = 0; phase < 3; ++phase) {
        m_subnet[phase] = createAddressField();
        m_device[phase] = createAddressField();
        auto *subnetCaption = new QtMaterialLabel(tr("Subnet ID"));
        auto *deviceCaption = new QtMaterialLabel(tr("Device ID"));
        addressGrid->addWidget(subnetCaption, 2 * phase, 0);
        addressGrid->addWidget(deviceCaption, 2 * phase, 1);
        addressGrid->addWidget(m_subnet[phase], 2 * phase + 1, 0);
        addressGrid->addWidget(m_device[phase], 2 * phase + 1, 1);
        // Phase 0 stays out of the list because it holds the address for the other sources too.
        if (phase > 0)
            m_devicesOnly << subnetCaption << deviceCaption << m_subnet[phase] << m_device[phase];
    }
    m_channel = createAddressField();
    m_channelCaption = new QtMaterialLabel(tr("Channel NO"));
    addressGrid->addWidget(m_channelCaption, 0, 2);
    addressGrid->addWidget(m_channel, 1, 2);
    addressGrid->setRowStretch(6, 1);

    auto *priceCaption = new QtMaterialLabel(tr("Grade Price"));
    auto *priceGrid = innerGrid();
    for (int tier = 0; tier < 4; ++tier) {
        m_price[tier] = new QtMaterialLineEdit(tr("1.0"));
        priceGrid->addWidget(m_price[tier], 0, tier);
        connect(m_price[tier], &QLineEdit::editingFinished, this, &PageSettingRoomManagerEnergyMeter::editingFinished);
        m_devicesOnly << m_price[tier];
    }
    m_unit = new QtMaterialLineEdit(tr("USD"));
    m_unit->setMaxLength(3);
    priceGrid->addWidget(m_unit, 0, 4);
    priceGrid->setRowStretch(1, 1);
    connect(m_unit, &QLineEdit::editingFinished, this, &PageSettingRoomManagerEnergyMeter::editingFinished);

    auto *thresholdCaption = new QtMaterialLabel(tr("Tier Power Level(KWH)"));
    auto *thresholdGrid = innerGrid();
    const char *thresholds[3] = {QT_TR_NOOP("520"), QT_TR_NOOP("1200"), QT_TR_NOOP("2000")};
    for (int tier = 0; tier < 3; ++tier) {
        m_threshold[tier] = new QtMaterialLineEdit(tr(thresholds[tier]));
        // The validator makes QLineEdit hold back editingFinished while the text is no integer,
        // for example when the field is emptied. Such a field gets its repair only in
        // slotsPageLeave.
        m_threshold[tier]->setValidator(new QIntValidator(m_threshold[tier]));
        thresholdGrid->addWidget(m_threshold[tier], 0, tier);
        connect(m_threshold[tier], &QLineEdit::editingFinished, this,
                &PageSettingRoomManagerEnergyMeter::editingFinished);
        m_devicesOnly << m_threshold[tier];
    }
    thresholdGrid->setRowStretch(1, 1);
    m_devicesOnly << priceCaption << m_unit << thresholdCaption;

    // Adding the inner grids to this one makes their widgets children of the page. That has to
    // happen before the visibility is set below, since showing a widget without a parent would
    // open it as a window of its own.
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(new QtMaterialLabel(tr("Data Source ")), 0, 0);
    grid->addLayout(sourceGrid, 1, 0);
    grid->addLayout(addressGrid, 2, 0);
    grid->addWidget(priceCaption, 3, 0);
    grid->addLayout(priceGrid, 4, 0);
    grid->addWidget(thresholdCaption, 5, 0);
    grid->addLayout(thresholdGrid, 6, 0);
    grid->setRowStretch(7, 1);

    // setChecked does not emit clicked, so the slot is called by hand to hide the fields of the
    // other sources.
    m_source[PowerMeterOrvo]->setChecked(true);
    radioButtonDataSource_clicked();
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, this,
            &PageSettingRoomManagerEnergyMeter::slotsPageLeave);
}

// checkedId is -1 when no button is checked; that case counts as Orvo, so callers get a usable
// type.
int PageSettingRoomManagerEnergyMeter::checkedType() const
{
    const int type = m_group->checkedId();
    return type < 0 ? int(PowerMeterOrvo) : type;
}

// Hidden fields keep their text. Switching the source back and forth loses nothing, and
// slotsPageLeave reads just the fields of the source that is checked.
void PageSettingRoomManagerEnergyMeter::radioButtonDataSource_clicked()
{
    const int type = checkedType();
    for (QWidget *widget : qAsConst(m_devicesOnly))
        widget->setVisible(type == PowerMeterDevices);
    m_channelCaption->setVisible(type == PowerMeterThreePhase);
    m_channel->setVisible(type == PowerMeterThreePhase);
}

// The field is recognised by comparing pointers, so one that is neither unit, price nor threshold,
// such as an address, passes through unchanged.
void PageSettingRoomManagerEnergyMeter::repairField(QLineEdit *field)
{
    if (field == m_unit) {
        if (field->text().isEmpty())
            field->setText(tr("USD"));
        return;
    }
    for (QLineEdit *price : m_price) {
        const float value = priceValue(price);
        // Overflowing text can parse as infinity, which is above 0 and needs the finite test.
        // "abc" and "-2" fall under the second test and become the default as well.
        if (price == field && (!qIsFinite(value) || value <= 0))
            field->setText(tr("1.0"));
    }
    for (QLineEdit *threshold : m_threshold) {
        // toInt gives 0 for empty, unparsable or overflowing text, so these end at 1 just as "-5"
        // does.
        if (threshold == field && field->text().trimmed().toInt() < 1)
            field->setText(tr("1"));
    }
}

// The field comes from sender(), so this works only as a slot reached through a signal; a direct
// call finds no sender and returns.
void PageSettingRoomManagerEnergyMeter::editingFinished()
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    // The repair comes first so that the comparison below works on thresholds of at least 1.
    repairField(field);
    const bool threshold = field == m_threshold[0] || field == m_threshold[1] || field == m_threshold[2];
    if (!threshold)
        return;
    // One pass, not repeated: t1 may again stand above t2 until the next check.
    if (m_threshold[0]->text().toInt() > m_threshold[1]->text().toInt())
        m_threshold[0]->setText(m_threshold[1]->text());
    // The lower tier is pulled down, the higher one is never raised. From 900, 800 and 500 the
    // first check makes 800, 800, 500 and this one 800, 500, 500.
    if (m_threshold[1]->text().toInt() > m_threshold[2]->text().toInt())
        m_threshold[1]->setText(m_threshold[2]->text());
}

// All fields go back to their defaults before the row is read, because the page is reused and a
// room without a row would otherwise show the previous room's meter.
void PageSettingRoomManagerEnergyMeter::loadRecord(int roomId)
{
    m_roomId = roomId;
    m_source[PowerMeterOrvo]->setChecked(true);
    for (int phase = 0; phase < 3; ++phase) {
        m_subnet[phase]->clear();
        m_device[phase]->clear();
    }
    m_channel->clear();
    for (QLineEdit *price : m_price)
        price->setText(tr("1.0"));
    m_unit->setText(tr("USD"));
    m_threshold[0]->setText(tr("520"));
    m_threshold[1]->setText(tr("1200"));
    m_threshold[2]->setText(tr("2000"));

    PowerMeterTexts texts;
    if (roomPowerMeterTexts(roomId, texts)) {
        // A type outside 0 to 2 leaves "Orvo" checked.
        for (int type = 0; type < 3; ++type) {
            if (type == texts.type)
                m_source[type]->setChecked(true);
        }
        if (texts.type == PowerMeterDevices) {
            const PowerMeterRecord meter = powerMeterFromTexts(texts, roomId);
            m_subnet[0]->setText(QString::number(meter.subnet_ids[0]));
            m_device[0]->setText(QString::number(meter.device_ids[0]));
            // A meter with one phase is stored as, say, "1-0-0". Its zeros are not shown, since a
            // "0" in a field would no longer count as blank in classify.
            if (meter.subnet_ids[1] && meter.device_ids[1] && meter.subnet_ids[2] && meter.device_ids[2]) {
                for (int phase = 1; phase < 3; ++phase) {
                    m_subnet[phase]->setText(QString::number(meter.subnet_ids[phase]));
                    m_device[phase]->setText(QString::number(meter.device_ids[phase]));
                }
            }
            for (int tier = 0; tier < 4; ++tier)
                m_price[tier]->setText(priceText(meter.ladder[tier]));
            m_unit->setText(texts.priceUnit);
            for (int tier = 0; tier < 3; ++tier)
                m_threshold[tier]->setText(QString::number(meter.degree[tier]));
        } else {
            // These sources store one plain address instead of three joined ones, so the texts go
            // into the fields as they are.
            m_subnet[0]->setText(texts.subnetId);
            m_device[0]->setText(texts.deviceId);
            m_channel->setText(texts.channel);
        }
    }
    // Checking a button in code emits no clicked, so the visible fields are matched to the loaded
    // source here.
    radioButtonDataSource_clicked();
}

void PageSettingRoomManagerEnergyMeter::slotsPageLeave(QString id)
{
    if (id != pageIdText(PageId::EditRoom) || m_roomId <= 0)
        return;
    const int roomId = m_roomId;
    // Cleared before anything is written, so a repeated leave signal does nothing until loadRecord
    // runs again. This also holds after a failed save, which is reported but not retried.
    m_roomId = 0;

    const int type = checkedType();
    bool threePhases = false;
    // Only the addresses of the checked source count. Prices, unit and thresholds carry defaults
    // and would make every form look filled.
    Entry entry = Entry::Empty;
    if (type == PowerMeterDevices)
        entry = classify({m_subnet[0], m_device[0]}, {m_subnet[1], m_device[1], m_subnet[2], m_device[2]},
                         threePhases);
    else if (type == PowerMeterThreePhase)
        entry = classify({m_subnet[0], m_device[0], m_channel}, {}, threePhases);
    else
        entry = classify({m_subnet[0], m_device[0]}, {}, threePhases);

    if (entry == Entry::Partial) {
        emit g_broadcastSocket.signalsInformation(
            tr("The energy meter was not saved: please complete its address!"));
        return;
    }
    if (entry == Entry::Empty) {
        if (!deleteRoomPowerMeter(roomId))
            emit g_broadcastSocket.signalsInformation(tr("The energy meter could not be removed!"));
        return;
    }

    PowerMeterTexts texts;
    texts.type = type;
    if (type == PowerMeterDevices) {
        // The fields as the user sees them once left: a focused field has not had its check yet.
        for (QLineEdit *field : m_price)
            repairField(field);
        repairField(m_unit);
        for (QLineEdit *field : m_threshold)
            repairField(field);
        // Phases without an address are stored as 0: subnet 1 and device 20 alone give "1-0-0" and
        // "20-0-0".
        int subnets[3] = {addressFieldValue(m_subnet[0]), 0, 0};
        int devices[3] = {addressFieldValue(m_device[0]), 0, 0};
        if (threePhases) {
            for (int phase = 1; phase < 3; ++phase) {
                subnets[phase] = addressFieldValue(m_subnet[phase]);
                devices[phase] = addressFieldValue(m_device[phase]);
            }
        }
        texts.subnetId = joined(subnets[0], subnets[1], subnets[2]);
        texts.deviceId = joined(devices[0], devices[1], devices[2]);
        texts.degree = joined(m_threshold[0]->text().toInt(), m_threshold[1]->text().toInt(),
                              m_threshold[2]->text().toInt());
        // The dash can serve as separator because the repair above leaves no price with a minus
        // sign.
        QStringList prices;
        for (const QLineEdit *field : m_price)
            prices << priceText(priceValue(field));
        texts.ladder = prices.join(QLatin1Char('-'));
        texts.priceUnit = m_unit->text();
    } else {
        // Prices, unit and thresholds are not copied for these sources, even if the hidden fields
        // still hold some.
        texts.subnetId = m_subnet[0]->text();
        texts.deviceId = m_device[0]->text();
        if (type == PowerMeterThreePhase)
            texts.channel = m_channel->text();
    }
    if (!saveRoomPowerMeter(roomId, texts))
        emit g_broadcastSocket.signalsInformation(tr("The energy meter could not be saved!"));
}
