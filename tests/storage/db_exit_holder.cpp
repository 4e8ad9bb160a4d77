// Opens the static connection and leaves it open when main() returns, either
// after deleting the application object or without ever deleting it.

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
    if (!g_cppSQLite3DB.execSql(QStringLiteral("create table t(id integer primary key,v nvarchar)")))
        return 3;
    if (!g_cppSQLite3DB.execSql(QStringLiteral("insert into t(v) values(?)"), {QStringLiteral("x")}))
        return 4;
    std::puts("ran");
    std::fflush(stdout);
    if (args.at(1) == QLatin1String("delete-app"))
        delete app;
    return 0;
}
