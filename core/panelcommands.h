#pragma once

// Universal-switch traffic with the wall panels: the answer to every switch
// event a panel reports, and a handled message sent back to its panel.

// 0xE01D [switch number, state 0 or 1] to every device (255/255).
void answerUniversalSwitch(int switchNo, int state);
// 0xE01C [switch number, 0xFF when on, 0x00 when off] to the panel.
void sendUniversalSwitch(int subnet, int device, int switchNo, bool on);
