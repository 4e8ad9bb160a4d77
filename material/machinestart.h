#pragma once

class QStateMachine;

// Starts the machine and has it stand in its initial states when this returns,
// without running the event loop: only the machine's own start is delivered, so
// no other pending event (a click whose handler deletes what is being built, a
// timer, a deferred delete) runs inside the constructor that builds it.
void startMachineNow(QStateMachine *machine);
