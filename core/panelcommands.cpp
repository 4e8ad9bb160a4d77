#include "core/panelcommands.h"

#include "core/buscommand.h"

void answerUniversalSwitch(int switchNo, int state)
{
    sendBusCommand(255, 255, 0xE01D, {switchNo, state != 0 ? 1 : 0});
}

void sendUniversalSwitch(int subnet, int device, int switchNo, bool on)
{
    sendBusCommand(subnet, device, 0xE01C, {switchNo, on ? 0xFF : 0x00});
}
