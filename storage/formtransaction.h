#pragma once

// The one transaction of a device form's Save: every statement of the save
// runs inside it, and a step that fails undoes them all, so the old rows stay.

#include <QString>

#include <functional>

// Runs `work` in a transaction and commits when it returns true; otherwise,
// or when the commit fails, rolls back. True only when the work is committed.
bool runFormTransaction(const std::function<bool()> &work);

// Rows the last statement on the connection changed.
int lastChangedRows();

// A text as a form stores it: an empty field is '' in the row, never NULL.
QString storedText(const QString &text);
