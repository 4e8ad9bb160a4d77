#pragma once

// One simulated bus device of the fake installation: its address, its type
// code, a handler per opcode that gives the reply content (the reply's opcode
// is the request's plus one), and failure switches. Later tests extend the
// installation device by device, by subclassing or by adding handlers.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

// A BusPacket as a device reads it.
struct FakeBusPacket
{
    quint8 senderIp[4] = {};
    quint8 sourceSubnet = 0;
    quint8 sourceDevice = 0;
    quint16 sourceType = 0;
    quint16 opcode = 0;
    quint8 targetSubnet = 0;
    quint8 targetDevice = 0;
    QByteArray content;  // a long (BB BB) packet: the bytes from 26 up to the CRC
    QByteArray frame;    // the whole packet as received
    bool isLong = false; // a LongBusPacket, answered with one
};

// Reads an AA AA packet whose CRC holds; nothing for anything else.
std::optional<FakeBusPacket> parseFakeBusPacket(const QByteArray &frame);

// Builds a BusPacket as a device sends it: head with the sender's IPv4, the
// protocol tag, AA AA, then the packet and its CRC.
QByteArray makeFakeBusPacket(const quint8 senderIp[4], quint8 sourceSubnet, quint8 sourceDevice,
                             quint16 sourceType, quint16 opcode, quint8 targetSubnet,
                             quint8 targetDevice, const QByteArray &content);

// A CC CC frame: marker, total length, command, body, CRC.
QByteArray makeFakeCloudFrame(quint16 command, const QByteArray &body);

class FakeBusDevice
{
public:
    using Handler = std::function<std::optional<QByteArray>(const FakeBusPacket &request)>;

    enum class Fault { None, NoAnswer, WrongCrc, Late };
    enum class Route { Broadcast, Unicast, Both };

    FakeBusDevice(quint8 subnet, quint8 device, quint16 typeCode);
    virtual ~FakeBusDevice();

    quint8 subnet() const { return m_subnet; }
    quint8 device() const { return m_device; }
    quint16 typeCode() const { return m_typeCode; }

    // The reply content for an opcode; an empty optional answers nothing.
    void on(quint16 opcode, Handler handler);
    bool handles(quint16 opcode) const { return m_handlers.contains(opcode); }

    // Failure switches: no answer, a reply with a wrong CRC, or a reply held back.
    void setFault(Fault fault, int lateMs = 1500);
    Fault fault() const { return m_fault; }
    int lateMs() const { return m_lateMs; }

    // How the UDP installation sends this device's replies.
    void setRoute(Route route) { m_route = route; }
    Route route() const { return m_route; }

    // Every packet that reached this device, in order.
    const QList<FakeBusPacket> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Records the request and asks its handler; virtual for devices that answer
    // by state rather than by table.
    virtual std::optional<QByteArray> answer(const FakeBusPacket &request);

private:
    quint8 m_subnet;
    quint8 m_device;
    quint16 m_typeCode;
    QHash<quint16, Handler> m_handlers;
    Fault m_fault = Fault::None;
    int m_lateMs = 1500;
    Route m_route = Route::Broadcast;
    QList<FakeBusPacket> m_requests;
};
