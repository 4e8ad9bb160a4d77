/*
 * Reduces a switch's state to two values before sending it: 1 or 0 in the answer, 0xFF or 0x00 in
 * the event.
 */
#include "core/panelcommands.h"

#include "core/buscommand.h"
#include "core/opcodes.h"

void answerUniversalSwitch(int switchNo, int state)
{
    sendBusCommand(255, 255, Opcode::UniversalSwitchAnswer, {switchNo, state != 0 ? 1 : 0});
}

void sendUniversalSwitch(int subnet, int device, int switchNo, bool on)
{
    sendBusCommand(subnet, device, Opcode::UniversalSwitch, {switchNo, on ? 0xFF : 0x00});
}
