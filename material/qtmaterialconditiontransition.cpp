#include "material/qtmaterialconditiontransition.h"

#include <QEvent>

#include <utility>

QtMaterialConditionTransition::QtMaterialConditionTransition(std::function<bool()> condition)
    : m_condition(std::move(condition))
{
}

bool QtMaterialConditionTransition::eventTest(QEvent* event)
{
    // The machine asks for transitions without an event by offering an event of type None.
    return event && event->type() == QEvent::None && m_condition && m_condition();
}

void QtMaterialConditionTransition::onTransition(QEvent*)
{
}
