#pragma once

// The one row of tbl_network, as the network settings page reads and writes
// it, and the known server domains of tbl_domain. host_ip belongs to the bus
// link: it is read here, never written.

#include <QString>
#include <QStringList>

struct NetworkRow
{
    int subnetId = 0;
    int deviceId = 0;
    QString mac;            // ip_port_mac
    QString password;       // the module's four characters, kept as typed (the login needs them)
    QString serverIp;       // what the link uses: the address or the domain of the server kind
    QString domainName;     // the module's domain in the DNS-server connection kind
    QString hostIp;
    int serverType = 0;     // 0 disabled, 1 server address, 2 domain
    QString staticServerIp; // what the module is told in each kind
    QString staticDomain;
};

// False, with `row` untouched, when the table has no row.
bool readNetworkRow(NetworkRow &row);
// Updates the row (all of them, there is one) except host_ip; false when the statement failed.
bool saveNetworkRow(const NetworkRow &row);

// The domains of tbl_domain in table order.
QStringList knownDomains();
