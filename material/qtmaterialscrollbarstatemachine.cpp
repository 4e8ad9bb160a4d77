/*
 * Drives one opacity value between 0 and 1 through three states: hidden, hovered and scrolling.
 * Enter and Leave events of the scroll bar, event 16 and a one-shot timer select the state, each
 * state assigns its opacity, and a shared animation carries the value there. Each step goes
 * through setOpacity, which schedules a repaint. The constructor builds the graph but does not
 * start it.
 */
#include "material/qtmaterialscrollbarstatemachine.h"
#include "material/qtmaterialscrollbar.h"
#include "material/qtmaterialstatetransition.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

QtMaterialScrollBarStateMachine::QtMaterialScrollBarStateMachine(QtMaterialScrollBar* parent)
    : QStateMachine(parent)
    , m_scrollBar(parent)
    , m_focusState(new QState)
    , m_scrollingState(new QState)
    , m_hiddenState(new QState)
    , m_opacity(0)
{
    addState(m_focusState);
    addState(m_scrollingState);
    addState(m_hiddenState);
    setInitialState(m_hiddenState);

    auto* transition = new QEventTransition(parent, QEvent::Enter);
    transition->setTargetState(m_focusState);
    m_hiddenState->addTransition(transition);

    transition = new QEventTransition(parent, QEvent::Leave);
    transition->setTargetState(m_hiddenState);
    m_focusState->addTransition(transition);

    auto* scrolled = new QtMaterialStateTransition(16);
    scrolled->setTargetState(m_scrollingState);
    m_hiddenState->addTransition(scrolled);

    // The timer can still fire after Enter has moved the machine on; the hovered state has no
    // transition for it, so the bar stays visible.
    auto* timeout = new QSignalTransition(&m_timer, &QTimer::timeout);
    timeout->setTargetState(m_hiddenState);
    m_scrollingState->addTransition(timeout);

    transition = new QEventTransition(parent, QEvent::Enter);
    transition->setTargetState(m_focusState);
    m_scrollingState->addTransition(transition);

    m_focusState->assignProperty(this, "opacity", 1);
    m_scrollingState->assignProperty(this, "opacity", 1);
    m_hiddenState->assignProperty(this, "opacity", 0);

    m_timer.setSingleShot(true);
    connect(m_scrollingState, &QState::entered, this, [this]() { m_timer.start(1000); });

    // As a default animation it serves each transition that changes opacity, fading in as well as
    // out.
    auto* fade = new QPropertyAnimation(this, "opacity", this);
    fade->setDuration(340);
    addDefaultAnimation(fade);
}

QtMaterialScrollBarStateMachine::~QtMaterialScrollBarStateMachine() = default;

void QtMaterialScrollBarStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_scrollBar->update();
}
