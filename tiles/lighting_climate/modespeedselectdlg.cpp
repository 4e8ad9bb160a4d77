/*
 * Offers the choices for one kind and closes with the code of the item pressed. The caller sets
 * kind, calls loadItems and runs the dialog; a press travels from the item's signalsEdit to
 * slotsEdit, which stores the code and accepts.
 */
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include "frame/dialoglook.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"

#include <QPair>

ModeSpeedSelectDlg::ModeSpeedSelectDlg(QWidget *parent)
    : MyDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModeSpeedSelectDlg"));
    resize(400, 300);
    setWindowTitle(tr("Dialog"));
    setDialogLook(this);
    m_content = buildChoiceDialog(this);
    setFixedSize(120, 400);
    setWindowTitle(tr("Mode FAN"));
}

ModeSpeedSelectDlg::~ModeSpeedSelectDlg() = default;

// The kind selects the choices and is also passed to each item for its picture, so it must be set
// before this call.
void ModeSpeedSelectDlg::loadItems()
{
    // Every air conditioner is offered the same four choices; dry is never offered.
    const QList<QPair<QString, int>> choices = kind == ModeSpeedKindFanSpeed
        ? QList<QPair<QString, int>>{{tr("Auto"), FanSpeedAuto},
                                     {tr("Low"), FanSpeedLow},
                                     {tr("Med"), FanSpeedMedium},
                                     {tr("High"), FanSpeedHigh}}
        : QList<QPair<QString, int>>{{tr("Auto"), AcModeAuto},
                                     {tr("Cool"), AcModeCool},
                                     {tr("Heat"), AcModeHeat},
                                     {tr("Fan"), AcModeFan}};
    QList<QWidget *> rows;
    for (const auto &choice : choices) {
        auto *item = new ModeSpeedItem(kind, choice.second, choice.first);
        connect(item, &ModeSpeedItem::signalsEdit, this, &ModeSpeedSelectDlg::slotsEdit);
        rows << item;
    }
    setChoiceRows(m_content, rows);
}

void ModeSpeedSelectDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

// The code is stored before accept ends exec. A dismissed dialog leaves value at its initial 0,
// which is also the code for cool or automatic fan speed, so callers must check the result of
// exec.
void ModeSpeedSelectDlg::slotsEdit(int value)
{
    this->value = value;
    accept();
}
