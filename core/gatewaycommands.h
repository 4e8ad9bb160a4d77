#pragma once

// Command senders of the project's IP gateway module and of the project
// hand-over between two PCs.

#include <QString>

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
