/*
 * Acts as a wall panel that sends switch presses and remembers its switches' states. pressSwitch()
 * and a switch command addressed to this panel both update that memory, while press() only builds
 * a packet. The test-facing lists are filtered from the requests the base class has kept.
 */
#include "tests/support/fakepanel.h"

namespace {
const quint8 kPanelIp[4] = {192, 0, 2, 2};
const quint16 kPanelType = 0x0100;
} // namespace

FakePanel::FakePanel(quint8 subnet, quint8 device)
    : FakeBusDevice(subnet, device, kPanelType)
{
}

QByteArray FakePanel::press(int switchNo, bool on) const
{
    QByteArray content;
    content.append(char(switchNo));
    content.append(char(on ? 0xFF : 0x00));
    return pressWithContent(content);
}

QByteArray FakePanel::pressWithContent(const QByteArray &content) const
{
    QByteArray packet = makeFakeBusPacket(kPanelIp, subnet(), device(), typeCode(), 0xE01C, 255, 255, content);
    // XOR with a non-zero value always changes the last CRC byte, so the packet cannot keep its
    // correct checksum.
    if (fault() == Fault::WrongCrc)
        packet[packet.size() - 1] = char(packet.at(packet.size() - 1) ^ 0x5A);
    return packet;
}

QByteArray FakePanel::pressSwitch(int switchNo, bool on)
{
    // The mask matches the single byte sent on the bus: switch 257 is stored as 1, the number a
    // command back would carry.
    m_switches.insert(switchNo & 0xFF, on ? 1 : 0);
    return press(switchNo, on);
}

std::optional<QByteArray> FakePanel::answer(const FakeBusPacket &request)
{
    // The application switching one of this panel's switches back; it expects no reply.
    if (request.opcode == 0xE01C && request.targetSubnet == subnet() && request.targetDevice == device()
        && request.content.size() >= 2) {
        // Only 0xFF counts as on; any other value stores 0.
        m_switches.insert(quint8(request.content.at(0)), quint8(request.content.at(1)) == 0xFF ? 1 : 0);
    }
    return FakeBusDevice::answer(request);
}

QList<QByteArray> FakePanel::contents(quint16 opcode, bool toPanelOnly) const
{
    QList<QByteArray> found;
    for (const FakeBusPacket &packet : requests()) {
        if (packet.opcode != opcode)
            continue;
        // Both subnet and device must match, which leaves out broadcasts to 255/255.
        if (toPanelOnly && (packet.targetSubnet != subnet() || packet.targetDevice != device()))
            continue;
        found.append(packet.content);
    }
    return found;
}

QList<QByteArray> FakePanel::answers() const
{
    // Replies to any target count here, whereas switchedBack() accepts only commands sent to this
    // panel.
    return contents(0xE01D, false);
}

QList<QByteArray> FakePanel::switchedBack() const
{
    return contents(0xE01C, true);
}
