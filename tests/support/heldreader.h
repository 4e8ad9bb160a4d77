#pragma once

// Another program reading an SQLite file, its read transaction kept open until
// the object goes: a commit on the file must wait for it, and fails once its
// wait for the file runs out.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class HeldReader
{
public:
    explicit HeldReader(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
        db.setDatabaseName(path);
        if (!db.open())
            return;
        QSqlQuery query(db);
        m_holding = query.exec(QStringLiteral("begin")) && query.exec(QStringLiteral("select count(*) from sqlite_master"))
                    && query.next();
    }
    ~HeldReader()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
            QSqlQuery(db).exec(QStringLiteral("rollback"));
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName());
    }
    HeldReader(const HeldReader &) = delete;
    HeldReader &operator=(const HeldReader &) = delete;

    bool isHolding() const { return m_holding; }

private:
    static QString connectionName() { return QStringLiteral("held reader"); }

    bool m_holding = false;
};
