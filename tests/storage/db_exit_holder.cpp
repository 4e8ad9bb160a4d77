// Opens the static connection and leaves it open when main() returns, either
// after deleting the application object or without ever deleting it; or
// ("wait-for-kill") commits its row into the file's write-ahead log and waits
// to be killed.

#include "storage/cppsqlite3db.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    auto *app = new QCoreApplication(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    g_cppSQLite3DB.setDatabaseName(args.at(2));
    const bool killed = args.at(1) == QLatin1String("wait-for-kill");
    if (killed && !g_cppSQLite3DB.useWriteAheadLog())
        return 5;
    if (!g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key,v nvarchar)")))
        return 3;
    if (!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(?)"), {QStringLiteral("x")}))
        return 4;
    std::puts("ran");
    std::fflush(stdout);
    if (killed)
        std::getchar();
    if (args.at(1) == QLatin1String("delete-app"))
        delete app;
    return 0;
}
