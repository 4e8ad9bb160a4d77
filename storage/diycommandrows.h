#pragma once

// The seeded vocabulary of custom mood commands as the command editor reads
// it, and the editor's save of a mood's command list.

#include "core/moodcommand.h"

#include <QList>
#include <QString>

// One row of a vocabulary list: its position in the list, the value a command
// stores and the text shown.
struct VocabularyEntry
{
    int index = 0;
    int value = 0;
    QString item;
};

// The vocabulary tables; only these names reach a statement.
enum class Vocabulary {
    CommandTypes,    // tbl_fnt_type
    Functions,       // tbl_fnt_prm1
    Choices,         // tbl_comp2_item
    AudioChoices,    // tbl_comp3_item
};

// The command types' policy in tbl_fnt_type.
constexpr int kCommandTypePolicy = 1;

// A policy's rows in [index] order; empty when the query failed.
QList<VocabularyEntry> vocabularyList(Vocabulary table, int policy);
// The [index] of the first row with that item; 0 without one.
int vocabularyIndex(Vocabulary table, int policy, const QString &item);
// The value of the first row with that item; 0 without one.
int vocabularyValue(Vocabulary table, int policy, const QString &item);
// The [index] of the first row with that value; 0 without one.
int vocabularyIndexOfValue(Vocabulary table, int policy, int value);

// Replaces the mood's command rows by the list, in list order, all or
// nothing: on a failure every change is undone and false returned.
bool replaceMoodCommands(int moodId, int roomId, const QList<MoodCommand> &commands);
