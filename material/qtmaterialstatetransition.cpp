/*
 * Lets a transition fire only when the event's number equals its own.
 */
#include "material/qtmaterialstatetransition.h"
#include "material/qtmaterialstatetransitionevent.h"

QtMaterialStateTransition::QtMaterialStateTransition(int transitionNumber)
    : QAbstractTransition()
    , m_transitionNumber(transitionNumber)
{
}

bool QtMaterialStateTransition::eventTest(QEvent* event)
{
    // The type must be checked before the cast, since the machine may offer other events too.
    if (event->type() != QtMaterialStateTransitionEvent::Type)
        return false;
    return static_cast<QtMaterialStateTransitionEvent*>(event)->transitionNumber()
        == m_transitionNumber;
}

// The base class requires this override; the state change itself needs no action.
void QtMaterialStateTransition::onTransition(QEvent*)
{
}
