/*
 * Wraps the statements of a save in one transaction on the shared connection, with small helpers
 * beside it.
 */
#include "storage/formtransaction.h"

#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"

bool runFormTransaction(const std::function<bool()> &work)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    // The commit is tried only after work succeeds; false from either leads to the rollback.
    if (work() && g_cppSQLite3DB.commitTransaction())
        return true;
    g_cppSQLite3DB.rollbackTransaction();
    return false;
}

int lastChangedRows()
{
    return dbValueInt(QStringLiteral("select changes() as n"), {}, QStringLiteral("n"));
}

QString storedText(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}
