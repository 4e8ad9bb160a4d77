/*
 * Reads the seeded vocabulary tables and rewrites the command rows of one mood, all through the
 * shared connection g_cppSQLite3DB. The three single-value lookups go through firstOf, while the
 * full list and the save build their own statements. Lookups change nothing; the save needs a
 * transaction it can begin itself.
 */
#include "storage/diycommandrows.h"

#include "storage/cppsqlite3db.h"

namespace {

QString tableName(Vocabulary table)
{
    switch (table) {
    case Vocabulary::CommandTypes:
        return QStringLiteral("tbl_fnt_type");
    case Vocabulary::Functions:
        return QStringLiteral("tbl_fnt_prm1");
    case Vocabulary::Choices:
        return QStringLiteral("tbl_comp2_item");
    case Vocabulary::AudioChoices:
        return QStringLiteral("tbl_comp3_item");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QStringLiteral("tbl_fnt_type");
}

// The first matching row's column, or 0 without one; ordered by [index] so
// that a duplicated item or value gives the earlier row.
int firstOf(Vocabulary table, const char *column, const char *where, int policy, const QVariant &key)
{
    // Placeholders can bind values but not names, so table and columns are pasted in from this
    // file's own literals; index is an SQL keyword and needs its brackets.
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select %1 from %2 where policy=? and %3=? order by [index] limit 1")
            .arg(QLatin1String(column), tableName(table), QLatin1String(where)),
        {policy, key});
    // A stored 0 and a missing row look the same to the caller.
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

QList<VocabularyEntry> vocabularyList(Vocabulary table, int policy)
{
    QList<VocabularyEntry> list;
    QSqlQuery query = g_cppSQLite3DB.querySql(
        QStringLiteral("select [index],value,item from %1 where policy=? order by [index]").arg(tableName(table)),
        {policy});
    while (query.next())
        list.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
    return list;
}

int vocabularyIndex(Vocabulary table, int policy, const QString &item)
{
    return firstOf(table, "[index]", "item", policy, item);
}

int vocabularyValue(Vocabulary table, int policy, const QString &item)
{
    return firstOf(table, "value", "item", policy, item);
}

int vocabularyIndexOfValue(Vocabulary table, int policy, int value)
{
    return firstOf(table, "[index]", "value", policy, value);
}

bool replaceMoodCommands(int moodId, int roomId, const QList<MoodCommand> &commands)
{
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    // With an empty list this delete is still committed, leaving the mood without commands in that
    // room.
    bool ok = g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_mood_command where room_id=? and mood_id=?"),
                                     {roomId, moodId});
    for (const MoodCommand &c : commands) {
        if (!ok)
            break;
        // Mood and room come from the arguments, so each row lands under the pair just cleared.
        ok = g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,prm1,"
                           "prm2,prm3,prm4,room_id) values(?,?,?,?,?,?,?,?,?,?)"),
            {c.command_id, moodId, c.subnet_id, c.device_id, c.command_type, c.prm1, c.prm2, c.prm3, c.prm4, roomId});
    }
    if (ok && g_cppSQLite3DB.commitTransaction())
        return true;
    g_cppSQLite3DB.rollbackTransaction();
    return false;
}
