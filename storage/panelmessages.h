#pragma once

// The panels of the rooms and the messages defined for their universal
// switches, as the panel traffic needs them. Each is false when no row matches.

// The first panel at that bus address.
bool findPanel(int subnet, int device, int &panelId, int &roomId);
// The message defined for a universal switch number (the same on every panel).
bool findSwitchMessage(int switchNo, int &messageId, int &messageType);
// The bus address of a panel.
bool findPanelAddress(int panelId, int &subnet, int &device);
// The universal switch number of a message definition.
bool findMessageSwitch(int messageId, int &switchNo);
