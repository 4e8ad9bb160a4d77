/*
 * Maps the slider's situation to thumb and track properties, using two state groups that run in
 * parallel. One group follows interaction (inactive, focused or sliding) and sets halo size,
 * diameter and track colour; the other follows whether the value is at the minimum and sets the
 * thumb's colours and border. The constructor fixes sizes and transitions once, and
 * applyStateProperties fills in the colours and is called again when they change. The slider
 * starts the machine after building it.
 */
#include "material/qtmaterialsliderstatemachine.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialslider.h"
#include "material/qtmaterialsliderthumb.h"
#include "material/qtmaterialslidertrack.h"
#include "material/qtmaterialstatetransition.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

namespace {

QPropertyAnimation* animation(QObject* target, const char* property, QObject* parent,
                              int duration = -1,
                              QEasingCurve::Type easing = QEasingCurve::Linear)
{
    auto* a = new QPropertyAnimation(target, property, parent);
    // A negative duration keeps the default of QPropertyAnimation. The parent owns the result,
    // which matters because a transition does not take ownership of animations added to it.
    if (duration >= 0)
        a->setDuration(duration);
    a->setEasingCurve(easing);
    return a;
}

} // namespace

QtMaterialSliderStateMachine::QtMaterialSliderStateMachine(QtMaterialSlider* slider,
                                                           QtMaterialSliderThumb* thumb,
                                                           QtMaterialSliderTrack* track)
    : QStateMachine(slider)
    , m_slider(slider)
    , m_thumb(thumb)
    , m_track(track)
    , m_topLevelState(new QState(QState::ParallelStates))
    , m_interactionGroup(new QState(m_topLevelState))
    , m_minimumGroup(new QState(m_topLevelState))
    , m_inactiveState(new QState(m_interactionGroup))
    , m_focusedState(new QState(m_interactionGroup))
    , m_slidingState(new QState(m_interactionGroup))
    , m_haloWideState(new QState(m_focusedState))
    , m_haloNarrowState(new QState(m_focusedState))
    , m_atMinimumState(new QState(m_minimumGroup))
    , m_aboveMinimumState(new QState(m_minimumGroup))
{
    addState(m_topLevelState);
    setInitialState(m_topLevelState);
    m_interactionGroup->setInitialState(m_inactiveState);
    m_focusedState->setInitialState(m_haloWideState);
    // Fits a new slider, whose value equals its minimum; event 11 reports the first move away from
    // it.
    m_minimumGroup->setInitialState(m_atMinimumState);

    m_inactiveState->assignProperty(thumb, "haloSize", 0);
    m_inactiveState->assignProperty(thumb, "diameter", 11);
    // Sets no halo size, because the two halo states nested in this one do that.
    m_focusedState->assignProperty(thumb, "diameter", 11);
    m_slidingState->assignProperty(thumb, "haloSize", 0);
    m_slidingState->assignProperty(thumb, "diameter", 17);
    m_haloWideState->assignProperty(thumb, "haloSize", 35);
    m_haloNarrowState->assignProperty(thumb, "haloSize", 28);
    m_atMinimumState->assignProperty(thumb, "borderWidth", 2);
    m_aboveMinimumState->assignProperty(thumb, "borderWidth", 0);

    // Hover without focus, or focus itself, wakes the halo.
    auto addFocusTransition = [this](QAbstractTransition* transition, QState* from, QState* to) {
        transition->setTargetState(to);
        transition->addAnimation(animation(m_thumb, "haloSize", this, -1, QEasingCurve::InOutSine));
        transition->addAnimation(animation(m_track, "fillColor", this));
        from->addTransition(transition);
    };
    // setHovered posts 12 and 13 only while the slider lacks focus, so hover coming and going does
    // not end a halo that focus keeps up.
    addFocusTransition(new QtMaterialStateTransition(12), m_inactiveState, m_focusedState);
    addFocusTransition(new QEventTransition(slider, QEvent::FocusIn), m_inactiveState, m_focusedState);
    addFocusTransition(new QEventTransition(slider, QEvent::FocusOut), m_focusedState, m_inactiveState);
    addFocusTransition(new QtMaterialStateTransition(13), m_focusedState, m_inactiveState);

    // The halo breathes: each state, once reached, hands over to the other.
    auto addPulse = [this](QState* from, QState* to) {
        // propertiesAssigned comes once the halo has finished animating to its new size. The size
        // therefore runs from 35 to 28 in one second and back in the next, and this goes on until
        // the focused state is left.
        auto* transition = new QSignalTransition(from, &QState::propertiesAssigned);
        transition->setTargetState(to);
        transition->addAnimation(animation(m_thumb, "haloSize", this, 1000, QEasingCurve::InOutSine));
        from->addTransition(transition);
    };
    addPulse(m_haloWideState, m_haloNarrowState);
    addPulse(m_haloNarrowState, m_haloWideState);

    auto addSlide = [this](QAbstractTransition* transition, QState* from, QState* to) {
        transition->setTargetState(to);
        transition->addAnimation(animation(m_thumb, "diameter", this, 70));
        transition->addAnimation(animation(m_thumb, "haloSize", this, -1, QEasingCurve::InOutSine));
        from->addTransition(transition);
    };
    // A press counts only in the focused state, which hovering or taking focus has entered by
    // then. Release leads back there and not to inactive, so the halo returns after a drag.
    addSlide(new QSignalTransition(slider, &QAbstractSlider::sliderPressed), m_focusedState, m_slidingState);
    addSlide(new QSignalTransition(slider, &QAbstractSlider::sliderReleased), m_slidingState, m_focusedState);

    auto addMinimum = [this](QAbstractTransition* transition, QState* from, QState* to) {
        transition->setTargetState(to);
        transition->addAnimation(animation(m_thumb, "fillColor", this, 200));
        transition->addAnimation(animation(m_thumb, "haloColor", this, 300));
        transition->addAnimation(animation(m_thumb, "borderColor", this, 200));
        transition->addAnimation(animation(m_thumb, "borderWidth", this, 200));
        from->addTransition(transition);
    };
    // Event 11 fills the thumb while its border shrinks from 2 to 0; event 10 hollows it again.
    addMinimum(new QtMaterialStateTransition(11), m_atMinimumState, m_aboveMinimumState);
    addMinimum(new QtMaterialStateTransition(10), m_aboveMinimumState, m_atMinimumState);

    // Comes last because it assigns colours to the states built above.
    applyStateProperties();
}

QtMaterialSliderStateMachine::~QtMaterialSliderStateMachine() = default;

void QtMaterialSliderStateMachine::applyStateProperties()
{
    // Assigning a property again replaces the value a state held for it, so this can run as often
    // as the colours change.
    const QColor track = m_slider->trackColor();
    // 130 means 30 percent brighter, which sets the resting track apart from the focused one.
    const QColor light = track.lighter(130);
    const QColor thumb = m_slider->thumbColor();

    m_inactiveState->assignProperty(m_track, "fillColor", light);
    m_focusedState->assignProperty(m_track, "fillColor", track);
    m_slidingState->assignProperty(m_track, "fillColor", track);
    // A state applies its values only on entry, so the colour for the current state is also set
    // directly. Before the machine has started the configuration is empty and the track gets the
    // full colour, until entering the inactive state lightens it.
    m_track->setFillColor(configuration().contains(m_inactiveState) ? light : track);

    // Hollow at the minimum: the body takes the background of the parent's own
    // palette (parents below the pages' boxes never inherit the page colour).
    QWidget* parent = m_slider->parentWidget();
    // Without a parent there is no surrounding background to match, so the slider's own Base
    // colour stands in.
    const QColor background = parent ? BorderlessGroupBoxStyle::ownPalette(parent).color(m_slider->backgroundRole())
                                     : m_slider->palette().color(QPalette::Base);

    m_atMinimumState->assignProperty(m_thumb, "fillColor", background);
    m_atMinimumState->assignProperty(m_thumb, "haloColor", track);
    m_atMinimumState->assignProperty(m_thumb, "borderColor", track);
    m_aboveMinimumState->assignProperty(m_thumb, "fillColor", thumb);
    m_aboveMinimumState->assignProperty(m_thumb, "haloColor", thumb);
    // Assigned although the border is 0 wide here, so that it blends from the track colour to the
    // thumb colour while it shrinks.
    m_aboveMinimumState->assignProperty(m_thumb, "borderColor", thumb);

    m_slider->update();
}
