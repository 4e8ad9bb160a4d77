#pragma once

// Ways a sound project database file gets damaged on disk, written past the
// code under test, and a fingerprint to show that nothing touched it since.

#include "tests/support/sqlitetool.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

// The data rows of a test over every kind of damage: "kind" for damageDatabase
// and "what", words that tell the person what is wrong.
inline void addDamageRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("not a database") << "not a database" << "not a database";
    QTest::newRow("truncated") << "truncated" << "damaged";
    QTest::newRow("corrupted page") << "corrupted page" << "damaged";
    QTest::newRow("folder in its place") << "folder" << "folder";
}

// "not a database", "truncated", "corrupted page" (the root page of tbl_room
// overwritten) or "folder" (a folder with a file in it where the file was).
inline bool damageDatabase(const QString &path, const QString &kind)
{
    QFile file(path);
    if (kind == QLatin1String("folder")) {
        if (!file.remove() || !QDir().mkpath(path))
            return false;
        QFile inside(path + QStringLiteral("/notes.txt"));
        return inside.open(QIODevice::WriteOnly) && inside.write("someone's notes") > 0;
    }
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray sound = file.readAll();
    if (sound.size() < 100)
        return false;
    if (kind == QLatin1String("not a database"))
        return file.resize(0) && file.seek(0) && file.write("PK\x03\x04 an archive, not a database") > 0;
    if (kind == QLatin1String("truncated"))
        return file.resize(sound.size() / 2);
    if (kind == QLatin1String("corrupted page")) {
        file.close();
        const int page = sqliteRead(path, QStringLiteral("select rootpage from sqlite_master where name = 'tbl_room'"))
                             .toInt();
        // The page size is stored big-endian at offset 16 of the header.
        const int pageSize = (quint8(sound.at(16)) << 8) | quint8(sound.at(17));
        if (page < 2 || pageSize < 512 || !file.open(QIODevice::ReadWrite))
            return false;
        return file.seek(qint64(page - 1) * pageSize) && file.write(QByteArray(pageSize, '\x5a')) == pageSize;
    }
    return false;
}

// The bytes of a file, or the relative paths and bytes of everything in a folder.
inline QByteArray fingerprint(const QString &path)
{
    QByteArray result;
    if (!QFileInfo(path).isDir()) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        result += QDir(path).relativeFilePath(entry).toUtf8() + '\n' + fingerprint(entry) + '\n';
    }
    return result;
}
