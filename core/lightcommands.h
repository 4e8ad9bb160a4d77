#pragma once

// Command senders for lights, scenes, light schedules and output channels.
// Each sends one packet to subnet/device and returns at once; the reply (the
// opcode + 1) arrives by dataIsComming and is parsed by the caller.

#include <QtGlobal>

void readDeviceVersion(int subnet, int device);
void readChannelStatus(int subnet, int device, int channel);
void setChannelLevel(int subnet, int device, int channel, int level);
void readColorLight(int subnet, int device, int channel);
void setColorLight(int subnet, int device, int channel, int level1, int level2, int level3);
void callScene(int subnet, int device, int area, int scene);
// Steps a scene light up (up non-zero) or down.
void stepSceneLight(int subnet, int device, int channel, int up);
void readLightSchedule(int subnet, int device, int page);
// content: 0x23, 0x00, 0x01, 0x01, channel - 1, schedule number, the entry's fields.
void writeLightSchedule(int subnet, int device, const quint8 *content, int n);
