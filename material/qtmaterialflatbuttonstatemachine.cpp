/*
 * Turns the button's hover, focus, press and checked changes into animated numbers that it paints
 * from. Two state groups run in parallel: the interaction group follows the events Qt sends to the
 * button, and the check group follows the numbered events from syncCheckedState(). A state holds
 * the target values and a transition holds the timing, so neither is complete alone.
 * applyStateProperties() supplies the opacities and should run before startMachine(), so that the
 * first state has them on entry. The setters store a value and schedule the repaint.
 */
#include "material/qtmaterialflatbuttonstatemachine.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialstatetransition.h"
#include "material/qtmaterialstatetransitionevent.h"

#include <QEventTransition>
#include <QFocusEvent>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QState>

QtMaterialFlatButtonStateMachine::QtMaterialFlatButtonStateMachine(QtMaterialFlatButton* parent)
    : QStateMachine(parent)
    , m_button(parent)
    , m_topLevelState(new QState(QState::ParallelStates))
    , m_interactionGroup(new QState(m_topLevelState))
    , m_checkGroup(new QState(m_topLevelState))
    , m_checkedState(new QState(m_checkGroup))
    , m_uncheckedState(new QState(m_checkGroup))
    , m_neutralState(new QState(m_interactionGroup))
    , m_neutralFocusedState(new QState(m_interactionGroup))
    , m_hoveredState(new QState(m_interactionGroup))
    , m_hoveredFocusedState(new QState(m_interactionGroup))
    , m_pressedState(new QState(m_interactionGroup))
    , m_haloPulse(new QSequentialAnimationGroup(this))
    , m_overlayOpacity(0)
    , m_checkedOverlayProgress(parent->isChecked() ? 1 : 0)
    , m_haloOpacity(0)
    , m_haloSize(0.8)
    , m_haloScaleFactor(1)
    , m_wasChecked(false)
{
    parent->installEventFilter(this);

    m_interactionGroup->setInitialState(m_neutralState);
    // The machine takes ownership here, and this has to come before setInitialState(), which
    // accepts only a state that is already its child.
    addState(m_topLevelState);
    setInitialState(m_topLevelState);
    m_checkGroup->setInitialState(parent->isChecked() ? m_checkedState : m_uncheckedState);

    auto* check = new QtMaterialStateTransition(6);
    check->setTargetState(m_checkedState);
    m_uncheckedState->addTransition(check);
    auto* uncheck = new QtMaterialStateTransition(7);
    uncheck->setTargetState(m_uncheckedState);
    m_checkedState->addTransition(uncheck);
    for (QAbstractTransition* transition : {static_cast<QAbstractTransition*>(check),
                                            static_cast<QAbstractTransition*>(uncheck)}) {
        // No end value is set: it comes from the property assigned to the target state, 1 for
        // checked and 0 for unchecked. The start is the current value, so a quick toggle turns
        // back from wherever the fill has got to.
        auto* animation = new QPropertyAnimation(this, "checkedOverlayProgress", this);
        animation->setDuration(200);
        transition->addAnimation(animation);
    }

    // Hover and focus change independently, so the next eight transitions form a square with a way
    // back along each side. Enter then FocusIn ends in m_hoveredFocusedState, just as FocusIn then
    // Enter does.
    addInteraction(QEvent::FocusIn, m_neutralState, m_neutralFocusedState);
    addInteraction(QEvent::FocusOut, m_neutralFocusedState, m_neutralState);
    addInteraction(QEvent::Enter, m_neutralState, m_hoveredState);
    addInteraction(QEvent::Leave, m_hoveredState, m_neutralState);
    addInteraction(QEvent::Enter, m_neutralFocusedState, m_hoveredFocusedState);
    addInteraction(QEvent::Leave, m_hoveredFocusedState, m_neutralFocusedState);
    addInteraction(QEvent::FocusIn, m_hoveredState, m_hoveredFocusedState);
    addInteraction(QEvent::FocusOut, m_hoveredFocusedState, m_hoveredState);

    // A click that takes the focus: the halo jumps, without animations.
    auto* press = new QtMaterialStateTransition(5);
    press->setTargetState(m_pressedState);
    m_hoveredState->addTransition(press);

    // After Leave the focus remains, so the halo shrinks from 4 to 0.7 while its opacity rises
    // from 0 to the base opacity. After FocusOut the pointer is still over the button, and the
    // halo shrinks to 0 unseen.
    addInteraction(QEvent::Leave, m_pressedState, m_neutralFocusedState);
    addInteraction(QEvent::FocusOut, m_pressedState, m_hoveredState);

    m_neutralState->assignProperty(this, "haloSize", 0);
    m_neutralFocusedState->assignProperty(this, "haloSize", 0.7);
    m_hoveredState->assignProperty(this, "haloSize", 0);
    m_pressedState->assignProperty(this, "haloSize", 4);
    m_hoveredFocusedState->assignProperty(this, "haloSize", 0.7);

    // One loop takes 1680 ms: 840 up from 0.56 to 0.63 and 840 back. It ends on the value it began
    // with, so the endless loop does not jump.
    auto* grow = new QPropertyAnimation(this, "haloScaleFactor", this);
    grow->setStartValue(0.56);
    grow->setEndValue(0.63);
    grow->setEasingCurve(QEasingCurve::InOutSine);
    grow->setDuration(840);
    m_haloPulse->addAnimation(grow);
    auto* shrink = new QPropertyAnimation(this, "haloScaleFactor", this);
    shrink->setStartValue(0.63);
    shrink->setEndValue(0.56);
    shrink->setEasingCurve(QEasingCurve::InOutSine);
    shrink->setDuration(840);
    m_haloPulse->addAnimation(shrink);
    m_haloPulse->setLoopCount(-1);

    // The pulse ticks at the animation rate: it runs only while a focused state shows the
    // halo, and is paused (not stopped) between them so moving the pointer keeps its phase.
    for (QState* focused : {m_neutralFocusedState, m_hoveredFocusedState}) {
        connect(focused, &QState::entered, this, &QtMaterialFlatButtonStateMachine::runHaloPulse);
        connect(focused, &QState::exited, m_haloPulse, &QAbstractAnimation::pause);
    }
}

QtMaterialFlatButtonStateMachine::~QtMaterialFlatButtonStateMachine() = default;

void QtMaterialFlatButtonStateMachine::setOverlayOpacity(qreal opacity)
{
    if (m_overlayOpacity == opacity)
        return;
    m_overlayOpacity = opacity;
    if (m_button->overlayStyle() != Material::NoOverlay)
        m_button->update();
}

void QtMaterialFlatButtonStateMachine::setCheckedOverlayProgress(qreal progress)
{
    if (m_checkedOverlayProgress == progress)
        return;
    m_checkedOverlayProgress = progress;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloOpacity(qreal opacity)
{
    // Ticks that change nothing end here. On Enter from the neutral state both halo properties
    // animate from 0 to 0 and cost no repaint.
    if (m_haloOpacity == opacity)
        return;
    m_haloOpacity = opacity;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloSize(qreal size)
{
    if (m_haloSize == size)
        return;
    m_haloSize = size;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloScaleFactor(qreal factor)
{
    if (m_haloScaleFactor == factor)
        return;
    m_haloScaleFactor = factor;
    // Only a visible halo needs the repaint.
    if (m_button->isHaloVisible() && m_button->hasFocus())
        m_button->update();
}

// Writes the button's present base opacity into the states. Assigning the same property to a state
// again replaces the old value, so this can be repeated whenever the base opacity changes.
// Assigned values take effect when a state is entered: the state the machine is in keeps its old
// opacity until the next change.
void QtMaterialFlatButtonStateMachine::applyStateProperties()
{
    const qreal b = m_button->baseOpacity();

    m_neutralState->assignProperty(this, "overlayOpacity", 0);
    m_neutralState->assignProperty(this, "haloOpacity", 0);
    m_neutralFocusedState->assignProperty(this, "overlayOpacity", 0);
    m_neutralFocusedState->assignProperty(this, "haloOpacity", b);
    m_hoveredState->assignProperty(this, "overlayOpacity", b);
    m_hoveredState->assignProperty(this, "haloOpacity", 0);
    m_hoveredFocusedState->assignProperty(this, "overlayOpacity", b);
    m_hoveredFocusedState->assignProperty(this, "haloOpacity", b);
    m_pressedState->assignProperty(this, "overlayOpacity", b);
    m_pressedState->assignProperty(this, "haloOpacity", 0);
    m_checkedState->assignProperty(this, "checkedOverlayProgress", 1);
    m_uncheckedState->assignProperty(this, "checkedOverlayProgress", 0);

    m_button->update();
}

void QtMaterialFlatButtonStateMachine::syncCheckedState()
{
    const bool checked = m_button->isChecked();
    if (m_wasChecked == checked)
        return;
    m_wasChecked = checked;
    // The machine deletes the event after processing it, and accepts events only while it is
    // starting or running.
    postEvent(new QtMaterialStateTransitionEvent(checked ? 6 : 7));
}

void QtMaterialFlatButtonStateMachine::startMachine()
{
    start();
}

void QtMaterialFlatButtonStateMachine::runHaloPulse()
{
    // The first focused state starts the pulse and later ones resume it from its paused position.
    // A running pulse is left alone.
    if (m_haloPulse->state() == QAbstractAnimation::Paused)
        m_haloPulse->resume();
    else if (m_haloPulse->state() == QAbstractAnimation::Stopped)
        m_haloPulse->start();
}

bool QtMaterialFlatButtonStateMachine::eventFilter(QObject* watched, QEvent* event)
{
    // Focus taken by a mouse click becomes event 5. Returning true keeps the FocusIn from the
    // button and from the FocusIn transitions, which would animate the focus halo as they do for
    // the keyboard. Other events go on to the base class, which feeds the event transitions.
    if (event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        postEvent(new QtMaterialStateTransitionEvent(5));
        return true;
    }
    return QStateMachine::eventFilter(watched, event);
}

void QtMaterialFlatButtonStateMachine::addInteraction(QEvent::Type eventType, QState* from, QState* to)
{
    auto* transition = new QEventTransition(m_button, eventType);
    transition->setTargetState(to);
    from->addTransition(transition);
    animate(transition);
}

// The three animations run side by side and, like the checked ones, take their end values from the
// target state. The halo size finishes last.
void QtMaterialFlatButtonStateMachine::animate(QAbstractTransition* transition)
{
    auto* animation = new QPropertyAnimation(this, "overlayOpacity", this);
    animation->setDuration(150);
    transition->addAnimation(animation);

    animation = new QPropertyAnimation(this, "haloOpacity", this);
    animation->setDuration(170);
    transition->addAnimation(animation);

    animation = new QPropertyAnimation(this, "haloSize", this);
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    transition->addAnimation(animation);
}
