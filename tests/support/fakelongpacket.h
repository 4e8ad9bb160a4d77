#pragma once

// LongBusPacket frames (marker BB BB, 16-bit length) as the security panel's
// log travels in them, and the log's 16-byte entries, for the fake
// installation and for tests that hand the application a reply of their own.
//
// Layout: 0..13 head (sender IPv4, protocol tag), 14-15 BB BB, 16-17 length L
// (bytes from 16 to the end, CRC included), 18-19 source subnet and device,
// 20-21 source type, 22-23 opcode, 24-25 target subnet and device, 26.. the
// body, then the CRC-16 over bytes 16 to the body's end.

#include "tests/support/fakebusdevice.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

QByteArray makeFakeLongPacket(const quint8 senderIp[4], quint8 sourceSubnet, quint8 sourceDevice,
                              quint16 sourceType, quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                              const QByteArray &body);

// A long packet whose length field and CRC hold, as a device reads it: the
// body is its content; nothing for anything else.
std::optional<FakeBusPacket> parseFakeLongPacket(const QByteArray &frame);

// The body of a log page reply: 26-27 zero, page, page count, 32-33 zero, then
// the entries (L = 20 + 16 x entries).
QByteArray fakeSecurityLogBody(int page, int pageCount, const QList<QByteArray> &entries);

// A zone event: status in the low nibble of byte 0, the name in bytes 2..11
// (zero-padded; ten 0xFF bytes for none), the time in 12..15.
QByteArray fakeZoneEntry(int status, const QByteArray &name, quint32 time);
// A mode request from subnet/device for a mode.
QByteArray fakeModeEntry(int subnet, int device, int mode, quint32 time);
// An entry whose kind (high nibble of byte 0) is neither of those.
QByteArray fakeOtherEntry(int kind, quint32 time);
