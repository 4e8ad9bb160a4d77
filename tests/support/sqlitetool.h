#pragma once

// The sqlite3 command-line tool as an outside writer and reader of project
// files, so fixtures and checks do not go through the code under test.

#include "tests/support/externaltool.h"

#include <QString>

// Runs the statements on the file (created when missing); true on success.
inline bool sqliteRun(const QString &path, const QString &sql)
{
    return runTool(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path, sql});
}

// The output of a query: rows on lines, columns separated by '|', trimmed.
inline QString sqliteRead(const QString &path, const QString &sql)
{
    QByteArray output;
    if (!runTool(QStringLiteral("sqlite3"), {path, sql}, &output))
        return QStringLiteral("<sqlite3 failed>");
    return QString::fromUtf8(output).trimmed();
}
