#pragma once

// The sqlite3 command-line tool as an outside writer and reader of project
// files, so fixtures and checks do not go through the code under test.

#include "tests/support/externaltool.h"

#include <QString>

// The running application may hold the file's lock for a moment: wait for it
// rather than fail at once.
inline const QString kWaitForLock = QStringLiteral(".timeout 10000");

// Runs the statements on the file (created when missing); true on success.
inline bool sqliteRun(const QString &path, const QString &sql)
{
    return runTool(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("-cmd"), kWaitForLock, path, sql});
}

// The output of a query: rows on lines, columns separated by '|', trimmed.
inline QString sqliteRead(const QString &path, const QString &sql)
{
    QByteArray output;
    if (!runTool(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), kWaitForLock, path, sql}, &output))
        return QStringLiteral("<sqlite3 failed>");
    return QString::fromUtf8(output).trimmed();
}
