#pragma once

// A device of the fake installation that answers from a state of its own, as
// a real controller does; handlers added with on() still come first. Every
// such device answers the model and firmware read (0xEFFD) with its firmware
// text. The state is guarded, so a test may read it while the installation
// runs in a thread of its own.

#include "tests/support/fakebusdevice.h"

#include <QMutex>

class FakeStatefulDevice : public FakeBusDevice
{
public:
    FakeStatefulDevice(quint8 subnet, quint8 device, quint16 typeCode);

    void setFirmware(const QByteArray &text);
    QByteArray firmware() const;

    std::optional<QByteArray> answer(const FakeBusPacket &request) final;

protected:
    // The reply content from the device's state; called with the state locked.
    virtual std::optional<QByteArray> reply(const FakeBusPacket &request) = 0;

    // Guards the state of the subclasses as well.
    mutable QMutex m_mutex;

private:
    QByteArray m_firmware = "V1.00";
};

// The content bytes of a reply, each value cut to 8 bits.
QByteArray fakeBytes(std::initializer_list<int> values);
// Byte i of a request's content; 0 beyond it.
int fakeByte(const QByteArray &content, int i);
