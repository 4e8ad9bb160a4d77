#pragma once

// The step every command sender ends in: one packet with the length byte
// 11 + n to the target, sent by g_broadcastSocket. Every value is cut to 8 bits.

#include <QtGlobal>

#include <initializer_list>

void sendBusCommand(int subnet, int device, quint16 opcode, std::initializer_list<int> content);
void sendBusCommand(int subnet, int device, quint16 opcode, const quint8 *content, int n);
