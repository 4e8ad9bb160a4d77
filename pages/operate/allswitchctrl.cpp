/*
 * Turns presses on the check box label into a two-state switch. An event filter on the label
 * catches the press, updates the stored state and picture, and only then emits toggled().
 */
#include "pages/operate/allswitchctrl.h"

#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmateriallabel.h"
#include "pages/operate/pagelayout.h"

#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

AllSwitchCtrl::AllSwitchCtrl(int onValue, QWidget *parent)
    : QWidget(parent)
    , m_onValue(onValue)
{
    m_labelCheckBox = createPictureLabel(tr(":/myImages/png/icon_checkbox_off.png"), 64, 36);
    // The label's events pass through eventFilter(), so this widget handles the press without a
    // label subclass.
    m_labelCheckBox->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(20);
    grid->addWidget(new QtMaterialLabel(tr("All Off")), 0, 0);
    grid->addWidget(m_labelCheckBox, 0, 1);
    grid->addWidget(new QtMaterialLabel(tr("All On")), 0, 2);
}

void AllSwitchCtrl::reset()
{
    // The picture must follow the state here too, but nothing is emitted, so no command goes out.
    m_state = 0;
    showState();
}

void AllSwitchCtrl::showState()
{
    m_labelCheckBox->setPixmap(QPixmap(m_state > 0 ? tr(":/myImages/png/icon_checkbox_on.png")
                                                   : tr(":/myImages/png/icon_checkbox_off.png")));
}

bool AllSwitchCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelCheckBox && isPress(event)) {
        // With an on value of 5, successive presses give 5, 0, 5.
        m_state = m_state <= 0 ? m_onValue : 0;
        showState();
        // The check box label is our child: gone with us.
        if (!outlivesHandlers(watched, event, [this] { emit toggled(m_state); }))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
