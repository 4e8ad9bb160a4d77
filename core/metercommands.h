#pragma once

// Command senders for energy meters (opcode 0x2010, a sub-command first) and
// the energy consumption records. s: season set 0 or 1; r: record number 3..15;
// i: the three-phase meter's channel less one.

#include <QByteArray>
#include <QtGlobal>

struct BusReply;

void readMeterD2(int subnet, int device);
void readMeterDC00(int subnet, int device);
void readMeterDC01(int subnet, int device);
void readMeterDC02(int subnet, int device);
void readMeterD4V02(int subnet, int device, int s);
void readMeterD4V00(int subnet, int device, int s);
void readMeterD4V01(int subnet, int device, int s);
void readMeterD8V(int subnet, int device, int s);
void readMeterC9(int subnet, int device);
void readMeter01(int subnet, int device);
void readMeterV(int subnet, int device, int r);
void readMeterVBC(int subnet, int device, int i);
void readMeterV65(int subnet, int device, int i);
void readMeterVChannel(int subnet, int device, int i, int r);

void readEnergyChannelTable(int subnet, int device);
// Twelve monthly figures when annual is non-zero, else thirty daily ones.
void readEnergyConsumption(int subnet, int device, int channel, int annual);

// Reading a meter's reply: content byte k on (0 beyond the content).
// A big-endian 32-bit pattern of a single-precision float.
float meterFloat(const BusReply &reply, int k);
// A big-endian unsigned 16-bit number.
int meterWord(const BusReply &reply, int k);
// Up to length bytes from k, ending at the first byte outside 32..126.
QByteArray meterText(const BusReply &reply, int k, int length);
