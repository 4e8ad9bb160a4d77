#pragma once

// Small helpers of the device form tests: statements on the test's project
// database, rows as text ("a b c" per row, one row a line), and the page
// shown and entered as the main window does.

#include "core/broadcastsocket.h"
#include "storage/cppsqlite3db.h"

#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

inline bool runSql(const QString &sql)
{
    for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty() && !g_cppSQLite3DB.execSql(statement))
            return false;
    }
    return true;
}

inline QString rowsOf(const QString &sql)
{
    QSqlQuery query = g_cppSQLite3DB.querySql(sql);
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('\n'));
}

// A form page shown and entered with the two navigation parameters.
template <class Page>
void enterPage(Page &page, const QString &prm1, const QString &prm2)
{
    page.show();
    emit g_broadcastSocket.signalsPageEnter(prm1, prm2);
}

// The last navigation, as "id|name|prm1|prm2", or empty.
inline QString lastNavigation(const QSignalSpy &spy)
{
    if (spy.isEmpty())
        return QString();
    const QList<QVariant> args = spy.last();
    QStringList parts;
    for (const QVariant &arg : args)
        parts << arg.toString();
    return parts.join(QLatin1Char('|'));
}
