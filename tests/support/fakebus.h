#pragma once

// The devices of a fake installation and what reached them; the transports
// (FakeInstallation on UDP, FakeCloudServer on TCP and relay frames) hand every
// received packet to dispatch() and send the replies it gives.

#include "tests/support/fakebusdevice.h"
#include "tests/support/fakecommand.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class FakeBus : public QObject
{
    Q_OBJECT

public:
    explicit FakeBus(QObject *parent = nullptr);
    ~FakeBus() override;

    // Adds a device; the bus owns it.
    template <class Device = FakeBusDevice, class... Args>
    Device *addDevice(Args &&...args)
    {
        auto device = std::make_unique<Device>(std::forward<Args>(args)...);
        Device *raw = device.get();
        m_devices.push_back(std::move(device));
        return raw;
    }
    FakeBusDevice *device(quint8 subnet, quint8 device) const;

    // The IPv4 address the devices write into the head of their packets.
    void setOwnAddress(const QHostAddress &address) { m_ownAddress = address; }
    QHostAddress ownAddress() const { return m_ownAddress; }

    // A packet as one of the devices sends it, addressed to target.
    QByteArray packetFrom(const FakeBusDevice &device, quint16 opcode, quint8 targetSubnet,
                          quint8 targetDevice, const QByteArray &content) const;

    // A long (BB BB) packet as one of the devices sends it; body: bytes 26 on.
    QByteArray longPacketFrom(const FakeBusDevice &device, quint16 opcode, quint8 targetSubnet,
                              quint8 targetDevice, const QByteArray &body) const;

    // Every frame that reached this installation, in order.
    const QList<QByteArray> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // The received frames read as the commands they carry.
    QList<FakeCommand> commands() const;

signals:
    void frameReceived(const QByteArray &frame);

protected:
    struct Reply
    {
        FakeBusDevice *device;
        QByteArray frame;
    };

    void record(const QByteArray &frame);
    // The replies of the devices a packet is addressed to (255/255: all of them),
    // with their wrong-CRC and no-answer switches applied.
    QList<Reply> dispatch(const QByteArray &frame);
    // Sends now, or after the device's delay when its reply is late.
    void schedule(const Reply &reply, std::function<void(const QByteArray &)> send);

private:
    std::vector<std::unique_ptr<FakeBusDevice>> m_devices;
    QHostAddress m_ownAddress;
    QList<QByteArray> m_received;
};
