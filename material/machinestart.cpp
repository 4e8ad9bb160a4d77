#include "material/machinestart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStateMachine>

void startMachineNow(QStateMachine *machine)
{
    // The start is a queued call to the machine.
    machine->start();
    QCoreApplication::sendPostedEvents(machine, QEvent::MetaCall);
}
