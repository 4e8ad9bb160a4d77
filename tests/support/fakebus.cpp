/*
 * Keeps the devices of a simulated installation and turns each incoming frame into the replies
 * they would send. A transport passes a frame to dispatch(), which parses it, asks the addressed
 * devices and wraps their content into packets with faults applied; schedule() then sends each
 * reply at once or after a delay. Recording is a separate step, so dispatch() alone leaves the
 * list of received frames unchanged.
 */
#include "tests/support/fakebus.h"

#include "tests/support/fakelongpacket.h"

#include <QTimer>

FakeBus::FakeBus(QObject *parent)
    : QObject(parent)
{
}

FakeBus::~FakeBus() = default;

FakeBusDevice *FakeBus::device(quint8 subnet, quint8 device) const
{
    // With two devices at one address, the one added first is found; dispatch() asks both.
    for (const auto &candidate : m_devices) {
        if (candidate->subnet() == subnet && candidate->device() == device)
            return candidate.get();
    }
    return nullptr;
}

QByteArray FakeBus::packetFrom(const FakeBusDevice &device, quint16 opcode, quint8 targetSubnet,
                               quint8 targetDevice, const QByteArray &content) const
{
    const quint32 ip = m_ownAddress.toIPv4Address();
    const quint8 head[4] = {quint8(ip >> 24), quint8(ip >> 16), quint8(ip >> 8), quint8(ip)};
    return makeFakeBusPacket(head, device.subnet(), device.device(), device.typeCode(), opcode,
                             targetSubnet, targetDevice, content);
}

QByteArray FakeBus::longPacketFrom(const FakeBusDevice &device, quint16 opcode, quint8 targetSubnet,
                                   quint8 targetDevice, const QByteArray &body) const
{
    const quint32 ip = m_ownAddress.toIPv4Address();
    const quint8 head[4] = {quint8(ip >> 24), quint8(ip >> 16), quint8(ip >> 8), quint8(ip)};
    return makeFakeLongPacket(head, device.subnet(), device.device(), device.typeCode(), opcode, targetSubnet,
                              targetDevice, body);
}

QList<FakeCommand> FakeBus::commands() const
{
    QList<FakeCommand> commands;
    for (const QByteArray &frame : m_received)
        commands.append(decodeFakeCommand(frame));
    return commands;
}

void FakeBus::record(const QByteArray &frame)
{
    // Appended before the signal goes out, so a slot already finds the frame in received().
    m_received.append(frame);
    emit frameReceived(frame);
}

QList<FakeBus::Reply> FakeBus::dispatch(const QByteArray &frame)
{
    QList<Reply> replies;
    // The short form is tried first, then the long one; a frame that fits neither gets no replies.
    std::optional<FakeBusPacket> packet = parseFakeBusPacket(frame);
    if (!packet)
        packet = parseFakeLongPacket(frame);
    if (!packet)
        return replies;
    const bool toAll = packet->targetSubnet == 255 && packet->targetDevice == 255;
    for (const auto &device : m_devices) {
        if (!toAll && (device->subnet() != packet->targetSubnet || device->device() != packet->targetDevice))
            continue;
        // Asked before the fault is looked at, so a device set to NoAnswer still receives the
        // request and can act on it.
        const std::optional<QByteArray> content = device->answer(*packet);
        if (!content || device->fault() == FakeBusDevice::Fault::NoAnswer)
            continue;
        // The reply goes back to the sender of the request in the same packet form, with the next
        // opcode: 0xE0EC is answered with 0xE0ED.
        QByteArray reply = packet->isLong ? longPacketFrom(*device, quint16(packet->opcode + 1),
                                                           packet->sourceSubnet, packet->sourceDevice, *content)
                                          : packetFrom(*device, quint16(packet->opcode + 1), packet->sourceSubnet,
                                                       packet->sourceDevice, *content);
        // XOR with a value other than zero always changes the byte, so the finished packet no
        // longer matches its checksum.
        if (device->fault() == FakeBusDevice::Fault::WrongCrc)
            reply[reply.size() - 1] = char(reply.at(reply.size() - 1) ^ 0x5A);
        replies.append({device.get(), reply});
    }
    return replies;
}

void FakeBus::schedule(const Reply &reply, std::function<void(const QByteArray &)> send)
{
    if (reply.device->fault() != FakeBusDevice::Fault::Late) {
        send(reply.frame);
        return;
    }
    const QByteArray frame = reply.frame;
    // The timer holds copies of the frame and the callback, because the reply is only a reference.
    // With the bus as context, nothing is sent once the bus is destroyed.
    QTimer::singleShot(reply.device->lateMs(), this, [send, frame] { send(frame); });
}
