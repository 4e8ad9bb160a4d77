#pragma once

// A wall panel of the fake installation: it reports presses of its universal
// switches (0xE01C to every device) and keeps what the application sends it:
// the answers to every press (0xE01D) and the handled messages switched back
// on its switches (0xE01C addressed to it).

#include "tests/support/fakebusdevice.h"

#include <QByteArray>
#include <QList>

class FakePanel : public FakeBusDevice
{
public:
    FakePanel(quint8 subnet, quint8 device);

    // The packet of one press, as the panel broadcasts it: [switch, 0xFF on / 0x00 off].
    QByteArray press(int switchNo, bool on) const;
    // A press with any content bytes, for malformed reports.
    QByteArray pressWithContent(const QByteArray &content) const;

    // Contents of the answers and of the switches sent back, in arrival order.
    QList<QByteArray> answers() const;
    QList<QByteArray> switchedBack() const;

private:
    QList<QByteArray> contents(quint16 opcode, bool toPanelOnly) const;
};
