#pragma once

// The login of the two connection kinds that go through a server: the frames
// the application sends (cloud server over the TCP connection, DNS-server
// gateway by UDP) and the answers they get. Multi-byte numbers high byte first;
// every frame ends with its CRC-16 over the bytes before it.

#include "core/opcodes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ServerLoginFrame {
constexpr int kCloudSize = 56;
constexpr int kDnsSize = 23;
constexpr quint16 kCloudCommand = Opcode::CloudLogin;
constexpr quint16 kDnsCommand = Opcode::DnsLogin;
constexpr int kMachineIdSize = 32;
} // namespace ServerLoginFrame

// The cloud server's login frame. `gatewayMac` is the gateway's id as
// "%02x-...-%02x" text, `subnet` and `device` the application's own bus address
// as decimal text, `machineId` the identifier of this PC.
QByteArray buildCloudLoginFrame(const QString &password, const QString &gatewayMac, const QString &subnet,
                                const QString &device, const QString &machineId);

// The DNS-server gateway's login frame.
QByteArray buildDnsLoginFrame(const QString &password, const QString &gatewayMac);

// The machine identifier's letters and digits as the cloud frame carries them:
// at most 32, the rest of `out` 0.
void machineIdBytes(const QString &machineId, quint8 out[ServerLoginFrame::kMachineIdSize]);

// This PC's identifier for the cloud login: the native setting
// "machineUniqueId", filled once from the system's machine id when empty, so
// that every later login sends the same one.
QString loginMachineId();

// An answer to a login: 0x00A3 from the cloud server (result at byte 13),
// 0x00A4 from the gateway (result at byte 9).
struct ServerLoginReply
{
    static constexpr quint16 kCloudCommand = Opcode::CloudLoginReply;
    static constexpr quint16 kGatewayCommand = Opcode::GatewayLoginReply;

    quint16 command = 0;
    quint8 result = 0;
    bool success = false;
    QString text;  // translated
};

// The command a login answer of that connection kind carries; 0 for a kind without login.
quint16 loginReplyCommand(int networkType);

// Reads a valid CC CC frame as a login answer, its result looked up in the
// table of its command. False for any other command and for a frame too short
// to hold its result byte.
bool readServerLoginReply(const quint8 *frame, qint64 length, ServerLoginReply &reply);
