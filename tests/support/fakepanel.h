#pragma once

// A wall panel of the fake installation: it reports presses of its universal
// switches (0xE01C to every device) and keeps what the application sends it:
// the answers to every press (0xE01D) and the handled messages switched back
// on its switches (0xE01C addressed to it). It keeps the state of its
// switches, as the panel's own lamps show them: a press sets one, and so does
// the application switching it back. With the WrongCrc fault its presses go
// out with a broken CRC.

#include "tests/support/fakebusdevice.h"

#include <QByteArray>
#include <QHash>
#include <QList>

class FakePanel : public FakeBusDevice
{
public:
    FakePanel(quint8 subnet, quint8 device);

    // The packet of one press, as the panel broadcasts it: [switch, 0xFF on / 0x00 off].
    QByteArray press(int switchNo, bool on) const;
    // A press with any content bytes, for malformed reports.
    QByteArray pressWithContent(const QByteArray &content) const;
    // A press by the user at the panel: the switch takes the state, and the packet is returned.
    QByteArray pressSwitch(int switchNo, bool on);

    // A switch's state: -1 never pressed nor switched, else 1 on and 0 off.
    int switchState(int switchNo) const { return m_switches.value(switchNo, -1); }

    // Contents of the answers and of the switches sent back, in arrival order.
    QList<QByteArray> answers() const;
    QList<QByteArray> switchedBack() const;

    std::optional<QByteArray> answer(const FakeBusPacket &request) override;

private:
    QList<QByteArray> contents(quint16 opcode, bool toPanelOnly) const;

    QHash<int, int> m_switches;
};
