/*
 * Adds a growing and shrinking mark to the plain checkable. The base constructor builds the icons
 * and the machine, then init() here gives each state a size for the checked icon and hangs
 * animations on the two transitions between the enabled states.
 */
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialcheckableicon.h"
#include "material/qtmaterialcheckbox_p.h"

#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

QtMaterialCheckBoxPrivate::QtMaterialCheckBoxPrivate(QtMaterialCheckBox* q)
    : QtMaterialCheckablePrivate(q)
{
}

QtMaterialCheckBoxPrivate::~QtMaterialCheckBoxPrivate() = default;

void QtMaterialCheckBoxPrivate::init()
{
    Q_Q(QtMaterialCheckBox);

    checkedState->assignProperty(checkedIcon, "iconSize", 24);
    uncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    // A box checked from code while disabled shows its mark, greyed.
    disabledCheckedState->assignProperty(checkedIcon, "iconSize", 24);
    disabledUncheckedState->assignProperty(checkedIcon, "iconSize", 0);
    // The unchecked look until the machine runs, so the first check grows the mark.
    checkedIcon->setIconSize(0);

    auto animate = [q](QSignalTransition* transition, QObject* target,
                       const QByteArray& property, int duration) {
        // No start or end value is set: the state machine animates from the current value to the
        // one the target state assigns. The animation belongs to the button, as a transition does
        // not take ownership.
        auto* animation = new QPropertyAnimation(target, property, q);
        animation->setDuration(duration);
        transition->addAnimation(animation);
    };

    animate(uncheckedTransition, checkedIcon, "iconSize", 300);
    // The mark fades out in 440 ms, so the rest of this slower shrinking is not seen.
    animate(checkedTransition, checkedIcon, "iconSize", 1300);
    for (QSignalTransition* transition : {uncheckedTransition, checkedTransition}) {
        animate(transition, checkedIcon, "opacity", 440);
        animate(transition, uncheckedIcon, "opacity", 440);
        animate(transition, uncheckedIcon, "color", 440);
    }
}

QtMaterialCheckBox::QtMaterialCheckBox(QWidget* parent)
    : QtMaterialCheckable(*new QtMaterialCheckBoxPrivate(this), parent)
{
    Q_D(QtMaterialCheckBox);
    // Needs the states and transitions that the base constructor has just created.
    d->init();
}

QtMaterialCheckBox::QtMaterialCheckBox(const QString& text, QWidget* parent)
    : QtMaterialCheckBox(parent)
{
    setText(text);
}

QtMaterialCheckBox::~QtMaterialCheckBox() = default;
