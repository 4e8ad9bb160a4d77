/*
 * Shows one schedule entry as a card and lets a press edit it. The labels are filled from m_entry
 * by updateStatus, both at construction and after an accepted edit. The dialog works on a copy of
 * the entry; the card changes and the page is told only once that copy has been accepted.
 */
#include "tiles/lighting_climate/scheduleacitem.h"

#include "frame/dialoglook.h"
#include "material/qtmateriallabel.h"
#include "tiles/lighting_climate/acscheduledlg.h"
#include "tiles/lighting_climate/scheduletext.h"

#include <QGridLayout>
#include <QPixmap>
#include <QPointer>

ScheduleACItem::ScheduleACItem(schedule entry, int temperatureUnit, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
    , m_entry(entry)
    , m_temperatureUnit(temperatureUnit)
{
    m_temperature = new QtMaterialLabel(QString(), 1);
    m_time = new QtMaterialLabel(QString(), 3);
    m_repeat = new QtMaterialLabel(QString());
    m_onOff = new QtMaterialLabel(QString());
    m_onOff->setFixedSize(64, 36);
    m_onOff->setScaledContents(true);
    m_temperature->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_repeat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Across the whole card: temperature at the left, time at the right.
    m_temperature->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_time->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *upper = new QGridLayout;
    upper->setSpacing(20);
    upper->setSizeConstraint(QLayout::SetNoConstraint);
    upper->addWidget(m_temperature, 0, 0);
    upper->addWidget(m_time, 1, 0);
    upper->setRowStretch(1, 1);
    upper->setColumnStretch(0, 1);

    auto *lower = new QGridLayout;
    lower->setSpacing(20);
    lower->setSizeConstraint(QLayout::SetNoConstraint);
    lower->addWidget(m_repeat, 0, 0);
    lower->addWidget(m_onOff, 0, 1, Qt::AlignRight);
    lower->setRowStretch(1, 1);
    lower->setColumnStretch(0, 1);

    // The labels and inner layouts are created without a parent; adding the layouts to this grid,
    // which is installed on the card, makes the card own them.
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addLayout(upper, 0, 0);
    grid->addLayout(lower, 1, 0, Qt::AlignBottom);
    grid->setRowStretch(0, 1);
    setFixedHeight(220);

    updateStatus();
    connect(this, &DynamicWidget::signalsPressed, this, &ScheduleACItem::slotsPressed);
}

// The unit only selects the suffix and the number is not converted: a stored 24 reads 24°C with
// unit 0 and 24°F with unit 1.
QString ScheduleACItem::temperatureText() const
{
    return QStringLiteral("%1%2").arg(m_entry[11]).arg(m_temperatureUnit > 0 ? QStringLiteral("\u00B0F")
                                                                             : QStringLiteral("\u00B0C"));
}

QString ScheduleACItem::timeText() const
{
    return scheduleClockText(m_entry);
}

QString ScheduleACItem::repeatText() const
{
    return scheduleRepeatText(m_entry[9]);
}

// Byte 9 of the entry holds the weekdays, byte 10 on or off and byte 11 the temperature; any byte
// 10 other than zero counts as on.
void ScheduleACItem::updateStatus()
{
    m_temperature->setText(temperatureText());
    m_time->setText(timeText());
    m_repeat->setText(repeatText());
    m_onOffPicture = scheduleSwitchPicture(m_entry[10] != 0);
    m_onOff->setPixmap(QPixmap(m_onOffPicture));
}

void ScheduleACItem::slotsPressed()
{
    // The dialog lives on the stack and so gets no parent: if the card owned it and were deleted
    // while exec runs, Qt would delete a stack object.
    ACScheduleDlg dialog(nullptr);
    dialog.isEdit = true;
    dialog.temperatureUnit = m_temperatureUnit;
    dialog.currentSchedule = m_entry;
    dialog.initDlgCtrl();
    // exec runs its own event loop, in which this card can be deleted; the guarded pointer then
    // becomes null, and no member may be touched after that.
    const QPointer<ScheduleACItem> self(this);
    const int result = dialog.exec();
    // A page entered again meanwhile built new tiles from the device's list
    // read afresh: the edit of this one is dropped with it.
    if (!self || result != QDialog::Accepted)
        return;
    m_entry = dialog.currentSchedule;
    updateStatus();
    emit signalsACScheduleEdit(m_entry);
}
