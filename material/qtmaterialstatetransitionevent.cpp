#include "material/qtmaterialstatetransitionevent.h"

#include <QStateMachine>

#include <memory>

QtMaterialStateTransitionEvent::QtMaterialStateTransitionEvent(int transitionNumber)
    : QEvent(Type)
    , m_transitionNumber(transitionNumber)
{
}

QtMaterialStateTransitionEvent::~QtMaterialStateTransitionEvent() = default;

void QtMaterialStateTransitionEvent::post(QStateMachine* machine, int transitionNumber)
{
    if (machine->isRunning()) {
        machine->postEvent(new QtMaterialStateTransitionEvent(transitionNumber));
        return;
    }
    // Posted from the machine's started signal, events keep their order and come
    // before anything the event loop delivers afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(machine, &QStateMachine::started, machine, [machine, transitionNumber, connection]() {
        QObject::disconnect(*connection);
        machine->postEvent(new QtMaterialStateTransitionEvent(transitionNumber));
    });
}
