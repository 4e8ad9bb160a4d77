#pragma once

// A sensor module of the fake installation: one byte per channel (from 1),
// reported in one of the three status forms the sensors are read in.
//   0x012C -> 0x012D [F8, N, N bytes 0, N channel bytes]          (Status)
//   0x012C -> (announced) 0xDC22 [N, N bytes 0, N channel bytes]  (ChannelStatus)
//   0x012C -> (announced) 0x0040 [0, 0, P, P (channel, value)]    (Zigbee)
// The last two are not the request's opcode plus one: the module hands them to
// the announcer the test gives it, which sends them.

#include "tests/support/fakestatefuldevice.h"

#include <QList>

#include <functional>

class FakeSecuritySensorModule : public FakeStatefulDevice
{
public:
    enum Form { Status, ChannelStatus, Zigbee };
    using Announcer = std::function<void(quint16 opcode, const QByteArray &content)>;

    FakeSecuritySensorModule(quint8 subnet, quint8 device, Form form, int channels, quint16 typeCode = 0x0089);

    void setChannel(int channel, int value);
    int channel(int channel) const;
    void setAnnouncer(Announcer announcer);

    // The content of the module's status in its form.
    QByteArray statusContent() const;
    quint16 statusOpcode() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    QByteArray content() const;

    Form m_form;
    QList<int> m_channels;
    Announcer m_announcer;
};
