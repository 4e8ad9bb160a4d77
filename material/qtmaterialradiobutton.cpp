/*
 * Sets up a radio button as two icons that swap by size and opacity. init() hands each state of
 * the checkable the property values it should apply, and default animations turn the jumps between
 * those values into short transitions. Colours are assigned apart from the rest, so
 * setupProperties() can renew them later without adding animations or icons again.
 */
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialcheckableicon.h"
#include "material/qtmaterialradiobutton_p.h"

#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

QtMaterialRadioButtonPrivate::QtMaterialRadioButtonPrivate(QtMaterialRadioButton* q)
    : QtMaterialCheckablePrivate(q)
{
}

QtMaterialRadioButtonPrivate::~QtMaterialRadioButtonPrivate() = default;

void QtMaterialRadioButtonPrivate::init()
{
    Q_Q(QtMaterialRadioButton);

    // Checking one button unchecks the other auto-exclusive buttons with the same parent.
    q->setAutoExclusive(true);

    q->setCheckedIcon(QIcon(QStringLiteral(
        ":/myImages/icons/qtmaterial/toggle/svg/production/ic_radio_button_checked_24px.svg")));
    q->setUncheckedIcon(QIcon(QStringLiteral(
        ":/myImages/icons/qtmaterial/toggle/svg/production/ic_radio_button_unchecked_24px.svg")));

    // In each state one icon has size 24 and the other 0, so just one shows at rest. The disabled
    // states repeat the sizes of their enabled partners, so disabling a button does not swap its
    // icon.
    uncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    uncheckedState->assignProperty(uncheckedIcon, "iconSize", 24);
    disabledUncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    disabledUncheckedState->assignProperty(uncheckedIcon, "iconSize", 24);
    checkedState->assignProperty(uncheckedIcon, "iconSize", 0);
    checkedState->assignProperty(checkedIcon, "iconSize", 24);
    disabledCheckedState->assignProperty(uncheckedIcon, "iconSize", 0);
    disabledCheckedState->assignProperty(checkedIcon, "iconSize", 24);

    uncheckedState->assignProperty(checkedIcon, "opacity", 0);
    uncheckedState->assignProperty(uncheckedIcon, "opacity", 1);
    checkedState->assignProperty(uncheckedIcon, "opacity", 0);
    checkedState->assignProperty(checkedIcon, "opacity", 1);

    // Starts the checked icon at the size the unchecked states give it.
    checkedIcon->setIconSize(0);

    assignColors();

    // Makes four animations, one for each pair of property and icon. The state machine uses them
    // whenever a transition changes that property.
    for (const char* property : {"iconSize", "opacity"}) {
        for (QtMaterialCheckableIcon* icon : {checkedIcon, uncheckedIcon}) {
            auto* animation = new QPropertyAnimation(icon, property, q);
            animation->setDuration(250);
            stateMachine->addDefaultAnimation(animation);
        }
    }
}

// May be called repeatedly: assigning the same property of the same object again in a state
// replaces the earlier value.
void QtMaterialRadioButtonPrivate::assignColors()
{
    Q_Q(QtMaterialRadioButton);
    checkedState->assignProperty(checkedIcon, "color", q->checkedColor());
    checkedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
    uncheckedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
}

QtMaterialRadioButton::QtMaterialRadioButton(QWidget* parent)
    : QtMaterialCheckable(*new QtMaterialRadioButtonPrivate(this), parent)
{
    Q_D(QtMaterialRadioButton);
    // Runs in the constructor body, when the base is built and its setters, states and icons can
    // be used.
    d->init();
}

QtMaterialRadioButton::QtMaterialRadioButton(const QString& text, QWidget* parent)
    : QtMaterialRadioButton(parent)
{
    setText(text);
}

QtMaterialRadioButton::~QtMaterialRadioButton() = default;

void QtMaterialRadioButton::setupProperties()
{
    QtMaterialCheckable::setupProperties();
    Q_D(QtMaterialRadioButton);
    // Without a state machine the colours are skipped here; init() assigns them itself.
    if (d->stateMachine)
        d->assignColors();
}
