/*
 * Lets the user edit one timed switching entry of a light: its enable flag, time point, weekdays
 * and level. The constructor builds the controls and shows the window; initDlgCtrl then fills them
 * from scheduleList, scheduleNo and isAll, so these must be set before that call. Level changes go
 * into scheduleList as soon as they are made, whereas the flag, time and weekdays are written by
 * the Save handler, which then accepts the dialog. A multi-channel light has one list entry per
 * channel, found by address and schedule number; the other kinds use scheduleNo as the position in
 * the list.
 */
#include "tiles/lighting_climate/lightscheduledlg.h"

#include "core/conversions.h"
#include "core/fixedtext.h"
#include "core/schedulecommands.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/colorselectdlg.h"
#include "tiles/lighting_climate/lightcolor.h"
#include "tiles/lighting_climate/lightsliderctrl.h"
#include "tiles/lighting_climate/scheduletext.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QScreen>

#include <climits>

namespace {

// The names are only marked for translation here and looked up by tr() in the constructor, so
// their context must stay the class name. Their order must match kDayBits, since the check boxes
// are indexed by both.
const char *const kDayNames[7] = {
    QT_TRANSLATE_NOOP("LightScheduleDlg", "MON"), QT_TRANSLATE_NOOP("LightScheduleDlg", "TUE"),
    QT_TRANSLATE_NOOP("LightScheduleDlg", "WED"), QT_TRANSLATE_NOOP("LightScheduleDlg", "THU"),
    QT_TRANSLATE_NOOP("LightScheduleDlg", "FRI"), QT_TRANSLATE_NOOP("LightScheduleDlg", "SAT"),
    QT_TRANSLATE_NOOP("LightScheduleDlg", "SUN")};
// Bit of each shown day in the weekday mask (bit 0 Sunday).
const int kDayBits[7] = {1, 2, 3, 4, 5, 6, 0};

// The validator is a child of the field and is destroyed with it.
QtMaterialLineEdit *numberEdit()
{
    auto *edit = new QtMaterialLineEdit(QStringLiteral("0"));
    // No minus sign: a negative offset would reach the device as a huge one.
    edit->setValidator(new QIntValidator(0, INT_MAX, edit));
    return edit;
}

// Empty or unreadable text counts as 0, so a cleared field can still be saved.
int fieldValue(const QtMaterialLineEdit *edit)
{
    return qMax(0, edit->text().toInt());
}

} // namespace

// Widgets created without a parent get one when setLayout installs the finished grid. Exactly one
// level control is made, chosen by the kind of light; later code tests the slider and the on/off
// picture for null to tell which one exists.
LightScheduleDlg::LightScheduleDlg(LightRecord record, QWidget *parent)
    : MyDialog(parent)
    , light(record)
{
    setObjectName(QStringLiteral("LightScheduleDlg"));
    setDialogLook(this);

    auto *close = createCloseButton(this);
    m_enable = new QtMaterialCheckBox(QString());
    m_timeCombo = new QtMaterialComboBox;
    m_timeCombo->setEditable(false);
    m_timeCombo->setMinimumWidth(200);
    // The order is part of the stored format: the Save handler writes the index plus 1, so Time is
    // 1, Sunrise 2 and Sunset 3.
    m_timeCombo->addItems({tr("Time"), tr("Sunrise"), tr("Sunset")});
    m_offsetCombo = new QtMaterialComboBox;
    m_offsetCombo->setEditable(false);
    m_offsetCombo->setMinimumWidth(200);
    // Stored the same way, index plus 1: At Point is 1, Before 2, After 3.
    m_offsetCombo->addItems({tr("At Point"), tr("Before"), tr("After")});
    m_hour = numberEdit();
    m_colon = new QtMaterialLabel(tr(":"));
    m_minute = numberEdit();
    for (const char *name : kDayNames)
        m_days << new QtMaterialCheckBox(tr(name));

    QWidget *level = nullptr;
    if (light.light_type == LightTypeDimmer) {
        m_slider = new LightSliderCtrl(false);
        connect(m_slider, &LightSliderCtrl::valueChanged, this, &LightScheduleDlg::valueChanged);
        level = m_slider;
    } else if (isMultiChannel() || isColorLight()) {
        m_swatch = new ColorLabel;
        m_swatch->installEventFilter(this);
        level = m_swatch;
        // A colour light's entry cannot be disabled here: the box is checked and locked, fillFrom
        // leaves it alone, and saving therefore writes the enable bit.
        if (isColorLight()) {
            m_enable->setChecked(true);
            m_enable->setEnabled(false);
        }
    } else {
        m_onOff = new QtMaterialLabel(QString());
        m_onOff->setFixedSize(64, 36);
        m_onOff->setScaledContents(true);
        m_onOff->installEventFilter(this);
        showOnOff(false);
        level = m_onOff;
    }
    m_save = new QtMaterialFlatButton(tr("Save"), 7, this);
    auto *cancel = new QtMaterialFlatButton(tr("Cancel"), 7, this);

    auto *time = new QGridLayout;
    time->setSizeConstraint(QLayout::SetNoConstraint);
    time->setSpacing(20);
    time->addWidget(new QtMaterialLabel(tr("Time Point")), 0, 0, 1, 5);
    time->addWidget(m_timeCombo, 1, 0);
    time->addWidget(m_offsetCombo, 1, 1);
    time->addWidget(m_hour, 1, 2);
    time->addWidget(m_colon, 1, 3);
    time->addWidget(m_minute, 1, 4);
    time->setRowStretch(2, 1);
    time->setColumnStretch(5, 1);
    auto *days = new QHBoxLayout;
    for (QtMaterialCheckBox *box : qAsConst(m_days))
        days->addWidget(box);
    days->addStretch(1);
    auto *levelGrid = new QGridLayout;
    levelGrid->setSpacing(20);
    // The slider may fill the whole cell, while a swatch or picture keeps its own size at the
    // right edge.
    if (m_slider)
        levelGrid->addWidget(level, 0, 0);
    else
        levelGrid->addWidget(level, 0, 0, Qt::AlignRight);
    levelGrid->setRowStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->setContentsMargins(40, 20, 40, 40);
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_enable, 1, 0);
    grid->addLayout(time, 2, 0);
    grid->addLayout(days, 3, 0);
    grid->addLayout(levelGrid, 4, 0);
    grid->addLayout(buttons, 5, 0);
    grid->setRowStretch(6, 1);
    setLayout(grid);

    // Connected after the items were added, because filling an empty combo box changes its index
    // and would call comboBoxChange on a half-built dialog.
    connect(m_timeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    connect(m_offsetCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(comboBoxChange(int)));
    for (QtMaterialLineEdit *edit : {m_hour, m_minute}) {
        connect(edit, &QLineEdit::textChanged, this, &LightScheduleDlg::textChanged);
        connect(edit, &QLineEdit::editingFinished, this, &LightScheduleDlg::editingFinished);
    }
    connect(m_save, &QPushButton::clicked, this, &LightScheduleDlg::pushButtonSave_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // A time of day has no offset.
    m_offsetCombo->setEnabled(false);

    setMinimumSize(800, 600);
    setWindowTitle(tr("Light Schedule"));
    // Modality has to be set before the window is shown; Qt ignores a change while it is visible.
    setModal(true);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
}

LightScheduleDlg::~LightScheduleDlg() = default;

// The fourth channel counts when it has a subnet address above 0; the first three are taken as
// present.
int LightScheduleDlg::channelSlots() const
{
    return light.subnet_id[3] > 0 ? 4 : 3;
}

// Bytes 0 and 1 hold the device address, byte 2 the channel counted from 0 and byte 3 the schedule
// number. A stored channel byte of 2 thus matches channel 3 of the light.
bool LightScheduleDlg::matchesSlot(const schedule &s, int slot) const
{
    return s[3] == scheduleNo && s[0] == quint8(light.subnet_id[slot]) && s[1] == quint8(light.device_id[slot])
        && s[2] + 1 == light.channel[slot];
}

// For "all" the first entry with the schedule number will do; otherwise it must also belong to
// slot 0, whose entry supplies the time and weekdays of a multi-channel light. Returns -1 when
// nothing matches, and the controls then keep their initial values.
int LightScheduleDlg::shownIndex() const
{
    for (int i = 0; i < scheduleList.size(); ++i) {
        const schedule &s = scheduleList.at(i);
        if (isAll ? s[3] == scheduleNo : matchesSlot(s, 0))
            return i;
    }
    return -1;
}

void LightScheduleDlg::initDlgCtrl()
{
    const QString caption = isAll ? tr("All") : fieldText(light.light_remark);
    m_enable->setText(elidedCaption(caption, QFontMetrics(m_enable->font()), 200));
    const int at = shownIndex();
    if (at >= 0)
        fillFrom(scheduleList.at(at));
    // fillFrom sees a single entry, so the mixed colour is gathered here from the entries of the
    // first three channels. A channel without an entry counts as 0.
    if (isMultiChannel()) {
        int levels[3] = {};
        int found = 0;
        for (int i = 0; i < scheduleList.size() && found < 3; ++i) {
            for (int slot = 0; slot < 3; ++slot) {
                if (matchesSlot(scheduleList.at(i), slot)) {
                    levels[slot] = scheduleList.at(i)[10];
                    ++found;
                }
            }
        }
        // Levels are percentages and are scaled to 0..255 in whole numbers: 50 becomes 50 * 255 /
        // 100 = 127.
        m_swatch->setColor(QColor(levels[0] * 255 / 100, levels[1] * 255 / 100, levels[2] * 255 / 100));
    }
}

// Shows one entry in the controls. The time combo must be set before the offset combo, because its
// change handler resets the offset to At Point. With byte 5 = 2 and byte 6 = 3, Sunrise first
// hides the hour and minute fields, then After shows them again.
void LightScheduleDlg::fillFrom(const schedule &s)
{
    if (!isColorLight())
        m_enable->setChecked(s[4] & 0x80);
    // Values other than 2 and 3 fall back to the first item, here and for the offset below.
    m_timeCombo->setCurrentIndex(s[5] == 2 ? 1 : s[5] == 3 ? 2 : 0);
    if (m_timeCombo->currentIndex() > 0)
        m_offsetCombo->setCurrentIndex(s[6] == 2 ? 1 : s[6] == 3 ? 2 : 0);
    // For example, 390 minutes are shown as hour 6 and minute 30.
    const int minutes = scheduleMinutes(s);
    m_hour->setText(QString::number(minutes / 60));
    m_minute->setText(QString::number(minutes % 60));
    // Byte 9 is the weekday mask: 0x03 checks Monday (bit 1) and Sunday (bit 0).
    for (int i = 0; i < 7; ++i)
        m_days[i]->setChecked(s[9] & (1u << kDayBits[i]));
    if (isAll || (!isMultiChannel() && !isColorLight() && light.light_type != LightTypeDimmer)) {
        showOnOff(s[10] != 0);
    } else if (m_slider) {
        m_slider->setValue(s[10]);
    } else if (isColorLight()) {
        m_swatch->setColor(hsbColor(s[12], s[13], s[10]));
    }
}

// Does nothing for lights without the on/off picture, so fillFrom can call it for "all" whatever
// the kind of light.
void LightScheduleDlg::showOnOff(bool on)
{
    if (!m_onOff)
        return;
    m_onOffPath = scheduleSwitchPicture(on);
    m_onOff->setPixmap(QPixmap(m_onOffPath));
}

void LightScheduleDlg::setTimeFieldsVisible(bool visible)
{
    m_hour->setVisible(visible);
    m_colon->setVisible(visible);
    m_minute->setVisible(visible);
}

// Serves both combo boxes and tells them apart by sender(), so a direct call has no effect. The
// hour and minute are visible for a time of day, or for an offset before or after sunrise or
// sunset.
void LightScheduleDlg::comboBoxChange(int index)
{
    if (index < 0)
        return;
    if (sender() == m_timeCombo) {
        // This may call the handler again for the offset combo; the visibility set below comes
        // last and decides.
        m_offsetCombo->setCurrentIndex(0);
        m_offsetCombo->setEnabled(index != 0);
        setTimeFieldsVisible(index == 0);
    } else if (sender() == m_offsetCombo && m_timeCombo->currentIndex() > 0) {
        setTimeFieldsVisible(index != 0);
    }
}

// Caps hours at 23 and minutes at 59 while typing: 75 minutes becomes 59. Setting the text
// triggers this slot again, but the capped value passes the test, so it ends there.
void LightScheduleDlg::textChanged(QString text)
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    const int cap = edit == m_hour ? 23 : 59;
    if (edit && text.toInt() > cap)
        edit->setText(QString::number(cap));
}

void LightScheduleDlg::editingFinished()
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    if (edit && edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
}

// Byte 10 is the level. The slider exists for dimmers only, whose entry is addressed by position
// rather than searched for.
void LightScheduleDlg::valueChanged(int value)
{
    if (scheduleNo < scheduleList.size())
        scheduleList[scheduleNo][10] = quint8(value);
}

void LightScheduleDlg::pickMultiChannelColor()
{
    ColorSelectDlg picker(light, nullptr);
    if (picker.exec() != QDialog::Accepted)
        return;
    light = picker.light;
    const int slotCount = channelSlots();
    // One bit per channel already written; 0x0F ends the scan. With three channels bit 3 is
    // preset: after slots 0 and 2 the flags are 0x08 | 0x01 | 0x04 = 0x0D, and the scan goes on
    // for slot 1.
    quint8 flags = slotCount == 4 ? 0 : 0x08;
    bool found[3] = {};
    for (int i = 0; i < scheduleList.size() && flags != 0x0F; ++i) {
        for (int slot = 0; slot < slotCount; ++slot) {
            if (matchesSlot(scheduleList.at(i), slot)) {
                scheduleList[i][10] = quint8(light.brightness[slot]);
                flags |= quint8(1u << slot);
                if (slot < 3)
                    found[slot] = true;
            }
        }
    }
    // A channel without an entry shows as 0, whatever was picked for it. The fourth channel is
    // stored but has no part in the swatch colour.
    const auto part = [this, &found](int slot) { return found[slot] ? light.brightness[slot] * 255 / 100 : 0; };
    m_swatch->setColor(QColor(part(0), part(1), part(2)));
}

// brightness[0] goes to byte 10, the same level byte as for other lights, and the two colour parts
// go to bytes 12 and 13. fillFrom reads them back in this arrangement, so both must change
// together.
void LightScheduleDlg::pickColor()
{
    if (scheduleNo >= scheduleList.size())
        return;
    ColorSelectDlg picker(light, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    light = picker.light;
    schedule &s = scheduleList[scheduleNo];
    s[10] = quint8(light.brightness[0]);
    s[12] = quint8(light.brightness[1]);
    s[13] = quint8(light.brightness[2]);
    m_swatch->setColor(hsbColor(light.brightness[1], light.brightness[2], light.brightness[0]));
}

bool LightScheduleDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (isPress(event)) {
        if (watched == m_onOff && scheduleNo < scheduleList.size()) {
            quint8 &level = scheduleList[scheduleNo][10];
            // Any level above 0 counts as on: 40 turns to 0, and the next press gives 100.
            level = level != 0 ? 0 : 100;
            showOnOff(level != 0);
        } else if (watched == m_swatch && (isMultiChannel() || isColorLight())) {
            // The swatch is our child: gone with us. The picker runs a nested loop.
            const bool outlived = outlivesHandlers(watched, event, [this] {
                if (isMultiChannel())
                    pickMultiChannelColor();
                else
                    pickColor();
            });
            // The dialog may have been destroyed while the picker was open, so no member may be
            // touched here. Returning true keeps Qt from delivering the event to the vanished
            // swatch.
            if (!outlived)
                return true;
        }
    }
    return MyDialog::eventFilter(watched, event);
}

void LightScheduleDlg::pushButtonSave_clicked()
{
    quint8 mask = 0;
    for (int i = 0; i < 7; ++i) {
        if (m_days[i]->isChecked())
            mask |= quint8(1u << kDayBits[i]);
    }
    // Without a weekday nothing is written and the dialog stays open.
    if (mask == 0) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    schedule values;
    values[4] = m_enable->isChecked() ? 0x80 : 0x00;
    values[5] = quint8(m_timeCombo->currentIndex() + 1);
    values[6] = quint8(m_offsetCombo->currentIndex() + 1);
    // The hidden fields of a sunrise or sunset at the point keep their minutes.
    setScheduleTime(values, fieldValue(m_hour), fieldValue(m_minute));
    values[9] = mask;
    // Copies bytes 4 to 9 only, so the address, channel, schedule number and the level and colour
    // bytes of the target entry survive.
    const auto write = [&values](schedule &s) {
        for (int k = 4; k <= 9; ++k)
            s[k] = values[k];
    };
    if (!isMultiChannel() || isAll) {
        if (scheduleNo < scheduleList.size())
            write(scheduleList[scheduleNo]);
    } else {
        // Each channel's entry with this schedule number gets the same flag, time and weekdays;
        // their levels stay separate.
        const int slotCount = channelSlots();
        for (int i = 0; i < scheduleList.size(); ++i) {
            for (int slot = 0; slot < slotCount; ++slot) {
                if (matchesSlot(scheduleList.at(i), slot))
                    write(scheduleList[i]);
            }
        }
    }
    accept();
}

// The card is painted first so that whatever the base class paints lies on top of it.
void LightScheduleDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
