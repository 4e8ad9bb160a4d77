#pragma once

// Command senders of the project's IP gateway module and of the project
// hand-over between two PCs.

#include <QString>

#include <optional>

struct BusReply;

void readGatewayServer(int subnet, int device);
// Server type: 0 disabled, 1 server address, 2 domain.
void writeGatewayServer(int subnet, int device, const QString &serverAddress, const QString &password,
                        int port, int serverType);
void readGatewayDomain(int subnet, int device);
// At most the first 48 bytes of the domain's UTF-8 go out.
void writeGatewayDomain(int subnet, int device, const QString &domain);

// To subnet 255, device 255: the code typed by the user and where to post the projects.
void broadcastProjectTransferRequest(int code, const QString &address, int port);
void queryProjectTransfer();

// The decoders below read what the gateway module sends; the caller checks
// the sender's address.


// A 0x2025 answer to one of the four module requests above.
struct GatewayReply
{
    enum Kind { ServerSettings, ServerWritten, DomainName, DomainWritten };
    Kind kind = ServerSettings;
    // The module's 0xF8; a domain read has no refusal form and is always a success.
    bool success = false;
    // ServerSettings with success:
    QString serverAddress;  // "a.b.c.d"
    quint16 port = 0;
    QString password;       // the four password bytes up to the first zero
    int serverType = 0;     // as the module reports it; 1 and 2 as in writeGatewayServer
    // DomainName: the 48 text bytes up to the first zero, UTF-8; all 0xFF read as empty.
    QString domain;
};

// Nothing for another opcode, another sub-command, or 0xBC / 0xBD without 0x01.
std::optional<GatewayReply> decodeGatewayReply(const BusReply &reply);

// The MAC "0A-1B-2C-3D-4E-5F-60-71" of a module's join announcement (0x000F,
// content byte 20 0xFB or 0xFC, MAC in content bytes 25 to 32). Nothing for an
// announcement whose content ends before the MAC does.
std::optional<QString> decodeJoinAnnouncement(const BusReply &reply);
