/*
 * Drives the menu's visibility and opacity through three states: closed, open and closing.
 * Entering a state assigns its properties; opacity changes run through the default animation,
 * while visible switches at once.
 */
#include "material/qtmaterialautocompletestatemachine.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QWidget>

QtMaterialAutoCompleteStateMachine::QtMaterialAutoCompleteStateMachine(QWidget* menu)
    : QStateMachine(menu)
    , m_menu(menu)
    , m_closedState(new QState)
    , m_openState(new QState)
    , m_closingState(new QState)
{
    addState(m_closedState);
    addState(m_openState);
    addState(m_closingState);
    setInitialState(m_closedState);

    m_closedState->addTransition(this, &QtMaterialAutoCompleteStateMachine::shouldOpen, m_openState);
    m_openState->addTransition(this, &QtMaterialAutoCompleteStateMachine::shouldClose, m_closedState);
    m_openState->addTransition(this, &QtMaterialAutoCompleteStateMachine::shouldFade, m_closingState);

    auto* effect = new QGraphicsOpacityEffect;
    m_menu->setGraphicsEffect(effect);

    m_closedState->assignProperty(m_menu, "visible", false);
    m_closedState->assignProperty(effect, "opacity", 0);
    m_openState->assignProperty(m_menu, "visible", true);
    m_openState->assignProperty(effect, "opacity", 1);
    // Closing assigns opacity alone, so the menu stays visible during the fade; the closed state
    // then hides it.
    m_closingState->assignProperty(effect, "opacity", 0);

    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(240);
    fade->setEasingCurve(QEasingCurve::Linear);
    addDefaultAnimation(fade);

    // The same animation also fades the menu in, but its end matters only while the closing state
    // is active.
    m_closingState->addTransition(fade, &QAbstractAnimation::finished, m_closedState);
}

QtMaterialAutoCompleteStateMachine::~QtMaterialAutoCompleteStateMachine() = default;
