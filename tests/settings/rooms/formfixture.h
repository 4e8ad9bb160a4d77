#pragma once

// What the device form tests share: a fresh project, the form shown and
// entered as the room editor's tabs enter it, its fields set by object name,
// and the rows and messages it leaves behind.

#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "storage/cppsqlite3db.h"
#include "storage/projectlist.h"
#include "tests/support/projectdatabase.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace FormFixture {

inline bool setUpProject()
{
    g_appDirPath = QDir::tempPath();
    return QDir().mkpath(g_appDirPath + QStringLiteral("/database")) && createProjectXml();
}

inline bool run(const QString &sql)
{
    const QStringList statements = sql.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &statement : statements) {
        if (!statement.trimmed().isEmpty() && !g_cppSQLite3DB.execSql(statement))
            return false;
    }
    return true;
}

// The trigger makes every insert into the table fail, as a full disk would.
inline bool refuseInserts(const QString &table)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("create trigger refuse before insert on %1 begin select raise(abort, 'full'); end").arg(table));
}

// Each row's columns joined by the separator, rows by '\n'.
inline QString rows(const QString &sql, QChar separator = QLatin1Char('|'))
{
    QStringList lines;
    QSqlQuery query = g_cppSQLite3DB.querySql(sql);
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << query.value(i).toString();
        lines << cells.join(separator);
    }
    return lines.join(QLatin1Char('\n'));
}

// "name=Gate;subnet=1" sets the line edits of those object names.
inline void fill(QWidget *page, const QString &fields)
{
    for (const QString &pair : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        auto *edit = page->findChild<QLineEdit *>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(pair.section(QLatin1Char('='), 1));
    }
}

inline QString text(QWidget *page, const QString &name)
{
    auto *edit = page->findChild<QLineEdit *>(name);
    return edit ? edit->text() : QStringLiteral("<none>");
}

// The object names of the shown line edits, in creation order.
inline QStringList shownEdits(QWidget *page)
{
    QStringList names;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (edit->isVisibleTo(page) && !edit->objectName().isEmpty())
            names << edit->objectName();
    }
    return names;
}

inline void enter(const QString &prm1, const QString &prm2)
{
    emit g_broadcastSocket.signalsPageEnter(prm1, prm2);
}

// A form page shown and entered as the main window does.
inline void enterShown(QWidget &page, const QString &prm1, const QString &prm2)
{
    page.show();
    enter(prm1, prm2);
}

// The last navigation, as "id|name|prm1|prm2", or empty.
inline QString lastNavigation(const QSignalSpy &spy)
{
    if (spy.isEmpty())
        return QString();
    QStringList args;
    for (const QVariant &arg : spy.last())
        args << arg.toString();
    return args.join(QLatin1Char('|'));
}

// What one Save said and where it went.
struct SaveWatch
{
    QSignalSpy information{&g_broadcastSocket, &BroadcastSocket::signalsInformation};
    QSignalSpy navigation{&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged};

    QString said() const
    {
        QStringList texts;
        for (const QList<QVariant> &args : information)
            texts << args.first().toString();
        return texts.join(QLatin1Char('\n'));
    }
    // The room editor with the room and "0", or empty when the page stayed.
    QString wentTo() const { return lastNavigation(navigation); }
};

} // namespace FormFixture
