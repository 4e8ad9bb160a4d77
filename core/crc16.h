#pragma once

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR)
// that closes every bus frame, high byte first.

#include <QtGlobal>

// The CRC over the first n bytes; 0 for n == 0.
quint16 crc16(const quint8 *data, quint16 n);

// Writes the CRC over the first n bytes at data[n] (high byte) and data[n + 1].
void crc16Append(quint8 *data, quint16 n);

// True when data[n] and data[n + 1] hold the CRC over the first n bytes.
bool crc16Check(const quint8 *data, quint16 n);
