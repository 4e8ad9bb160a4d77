#include "core/gatewaycommands.h"

#include "core/buscommand.h"
#include "core/opcodes.h"
#include "core/busframe.h"

#include <cstring>

namespace {

constexpr quint16 kSettingsQuery = Opcode::SettingsQuery;

} // namespace

void readGatewayServer(int subnet, int device)
{
    sendBusCommand(subnet, device, kSettingsQuery, {0x08});
}

void writeGatewayServer(int subnet, int device, const QString &serverAddress, const QString &password,
                        int port, int serverType)
{
    quint8 content[12] = {};
    content[0] = 0x09;
    if (!serverAddress.isEmpty())
        dottedQuadBytes(serverAddress, content + 1);
    BusFrame::writeU16(content + 5, quint16(port));
    const QByteArray secret = password.toUtf8();
    std::memcpy(content + 7, secret.constData(), size_t(qMin(secret.size(), 4)));
    content[11] = quint8(serverType);
    sendBusCommand(subnet, device, kSettingsQuery, content, sizeof content);
}

void readGatewayDomain(int subnet, int device)
{
    sendBusCommand(subnet, device, kSettingsQuery, {0xBC, 0x01});
}

void writeGatewayDomain(int subnet, int device, const QString &domain)
{
    quint8 content[50] = {};
    content[0] = 0xBD;
    content[1] = 0x01;
    const QByteArray name = domain.toUtf8();
    std::memcpy(content + 2, name.constData(), size_t(qMin(name.size(), 48)));
    sendBusCommand(subnet, device, kSettingsQuery, content, sizeof content);
}

void broadcastProjectTransferRequest(int code, const QString &address, int port)
{
    quint8 content[9] = {};
    content[0] = 0x38;
    BusFrame::writeU16(content + 1, quint16(code));
    dottedQuadBytes(address, content + 3);
    BusFrame::writeU16(content + 7, quint16(port));
    sendBusCommand(255, 255, Opcode::SettingsReply, content, sizeof content);
}

void queryProjectTransfer()
{
    sendBusCommand(255, 255, kSettingsQuery, {0x38});
}
