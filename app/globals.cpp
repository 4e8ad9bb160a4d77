// The process-wide objects, constructed in this order before main() and
// destroyed in reverse order after it returns.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#ifndef VOQ_GLOBALS_WITHOUT_DATABASE
#include "storage/cppsqlite3db.h"
#endif

QString g_appDirPath;
BroadcastSocket g_broadcastSocket;
QString g_ipPortMac;
QString g_networkPassword;
QString g_serverIp;
QString g_domainName;
QString g_hostIp;
#ifndef VOQ_GLOBALS_WITHOUT_DATABASE
CppSQLite3DB g_cppSQLite3DB;
#endif
QString g_subId;
QString g_devId;
QString g_lockPassword;
QString g_retainDays;

int g_networkType = 0;
int g_screenWidth = 0;
int g_screenHeight = 0;
