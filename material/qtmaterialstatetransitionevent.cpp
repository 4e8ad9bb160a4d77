#include "material/qtmaterialstatetransitionevent.h"

QtMaterialStateTransitionEvent::QtMaterialStateTransitionEvent(int transitionNumber)
    : QEvent(Type)
    , m_transitionNumber(transitionNumber)
{
}

QtMaterialStateTransitionEvent::~QtMaterialStateTransitionEvent() = default;
