#pragma once

// The project hand-over between two PCs as the sending side sees it: the
// receiver's request read from the bus, the code the sender shows, and which
// requests it serves.

#include <QList>
#include <QString>
#include <QtGlobal>

struct BusReply;

// What a receiving PC broadcasts while it waits (opcode 0x2025, content 0x38,
// the code, its IPv4 address and its HTTP port).
struct ProjectTransferRequest
{
    quint16 code = 0;
    QString address;  // dotted, "%d.%d.%d.%d"
    quint16 port = 0;
};

// One receiver served, for the rule that serves it again only after 9 seconds.
struct TransferRequestRecord
{
    qint32 time = 0;  // seconds since the epoch when the request was accepted
    quint16 port = 0;
    QString address;
};

// True when the packet is a complete request: opcode 0x2025, first content
// byte 0x38 and all nine content bytes present.
bool readProjectTransferRequest(const BusReply &packet, ProjectTransferRequest &request);

// Four decimal digits (leading zeros kept) from the system's random source.
QString makeTransferCode();

// The code as the receiver's server expects it in its token header: the
// number without leading zeros, so "0042" typed as "42" or "042" still matches.
QByteArray transferToken(int code);

// The first record of the same address and port decides: a request no more
// than 9 seconds after it is refused and the record kept; a later one
// replaces it. A receiver seen for the first time is appended.
bool acceptTransferRequest(QList<TransferRequestRecord> &recent, const TransferRequestRecord &record);
