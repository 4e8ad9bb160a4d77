#pragma once

#include <QString>

// Copies one file (the source may be an embedded resource). Backslashes in the
// destination become slashes; equal paths count as done. Without overwrite an
// existing destination makes the copy fail.
bool copyFile(const QString &source, QString destination, bool overwrite);
