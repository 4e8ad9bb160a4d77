#pragma once

// Process-wide values of the application core. They are defined, in their
// construction order, in app/globals.cpp together with the bus link and the
// database connection.

#include <QString>

extern QString g_appDirPath;

// Network settings of the current project (the single row of tbl_network).
extern QString g_ipPortMac;
extern QString g_networkPassword;
extern QString g_serverIp;
extern QString g_domainName;
extern QString g_hostIp;

// Settings of group "address".
extern QString g_subId;
extern QString g_devId;
extern QString g_lockPassword;  // salted hash, see lockpassword.h
extern QString g_retainDays;

// Connection kind of the current project: 0 local network, 1 cloud server, 2 DNS server.
extern int g_networkType;
extern int g_screenWidth;
extern int g_screenHeight;
