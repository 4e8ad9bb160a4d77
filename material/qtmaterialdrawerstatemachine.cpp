/*
 * Builds the state machine that slides a drawer's panel and fades the opacity that goes with it.
 * The constructor links the closed, opening, opened and closing states: signalOpen and signalClose
 * start a move, and the finished signal of one of its animations ends it. The target values sit in
 * the states and come from updatePropertyAssignments(), while the animations on the transitions
 * only say how to get there.
 */
#include "material/qtmaterialdrawerstatemachine.h"
#include "material/qtmaterialdrawer.h"
#include "material/qtmaterialdrawerwidget.h"

#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

QtMaterialDrawerStateMachine::QtMaterialDrawerStateMachine(QtMaterialDrawerWidget* drawer,
                                                           QtMaterialDrawer* parent)
    : QStateMachine(parent)
    , m_drawer(drawer)
    , m_main(parent)
    , m_openingState(new QState)
    , m_openedState(new QState)
    , m_closingState(new QState)
    , m_closedState(new QState)
{
    addState(m_openingState);
    addState(m_openedState);
    addState(m_closingState);
    addState(m_closedState);
    setInitialState(m_closedState);

    // No start or end value is set: the animation starts at the property's current value and runs
    // to the one the target state assigns, so closing a half open drawer turns back from where it
    // is. The machine owns the animation.
    const auto animate = [this](QObject* target, const char* property, QEasingCurve::Type easing) {
        auto* animation = new QPropertyAnimation(target, property, this);
        animation->setDuration(220);
        animation->setEasingCurve(easing);
        return animation;
    };

    // closed -> opening, then opened once the scrim has faded in.
    QSignalTransition* transition
        = m_closedState->addTransition(this, &QtMaterialDrawerStateMachine::signalOpen, m_openingState);
    transition->addAnimation(animate(drawer, "offset", QEasingCurve::OutCirc));
    QPropertyAnimation* opacity = animate(this, "opacity", QEasingCurve::Linear);
    transition->addAnimation(opacity);
    m_openingState->addTransition(opacity, &QAbstractAnimation::finished, m_openedState);

    // opening -> closing, then closed once the panel is out.
    transition = m_openingState->addTransition(this, &QtMaterialDrawerStateMachine::signalClose, m_closingState);
    transition->addAnimation(animate(this, "opacity", QEasingCurve::Linear));
    QPropertyAnimation* offset = animate(drawer, "offset", QEasingCurve::InCirc);
    transition->addAnimation(offset);
    m_closingState->addTransition(offset, &QAbstractAnimation::finished, m_closedState);

    // opened -> closing, then closed once the scrim has faded out.
    transition = m_openedState->addTransition(this, &QtMaterialDrawerStateMachine::signalClose, m_closingState);
    transition->addAnimation(animate(drawer, "offset", QEasingCurve::InCirc));
    opacity = animate(this, "opacity", QEasingCurve::Linear);
    transition->addAnimation(opacity);
    m_closingState->addTransition(opacity, &QAbstractAnimation::finished, m_closedState);

    updatePropertyAssignments();
}

QtMaterialDrawerStateMachine::~QtMaterialDrawerStateMachine() = default;

void QtMaterialDrawerStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_main->update();
}

bool QtMaterialDrawerStateMachine::isInClosedState() const
{
    return m_closedState->active();
}

void QtMaterialDrawerStateMachine::updatePropertyAssignments()
{
    // A panel 250 wide gets -282, which leaves it 32 pixels beyond the left edge. The width is
    // read at this moment, so the closed offset follows a new width only after another call.
    const int closedOffset = -(m_drawer->width() + 32);

    m_closingState->assignProperty(m_drawer, "offset", closedOffset);
    m_closedState->assignProperty(m_drawer, "offset", closedOffset);
    m_closingState->assignProperty(this, "opacity", 0);
    m_closedState->assignProperty(this, "opacity", 0);
    m_openingState->assignProperty(m_drawer, "offset", 0);
    // The opened state assigns nothing, so under Qt's default restore policy it keeps offset 0 and
    // opacity 0.4 from here.
    m_openingState->assignProperty(this, "opacity", 0.4);
}
