#pragma once

// What the download dialog tells about the folders of a received archive that
// were left out: a text of bounded size however many there were and however
// long their names, so that the snackbar shows it at once.

#include <QString>
#include <QStringList>

// "Not imported: ..." from the import's reasons ("<name>: <why>" each): all of
// them when there are only a few, else their count, the first few and how many
// more; every name cut to a readable length.
QString notImportedNotice(const QStringList &skipped);
