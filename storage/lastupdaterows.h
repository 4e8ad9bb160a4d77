#pragma once

// The rows of tbl_last_update: when each refresh key was last refreshed, one
// row per key, as the refresh status line shows it.

#include <QString>

// Records `now` as the key's last refresh and returns the time recorded
// before; `now` for a key never refreshed or a table that cannot be read.
QString takeLastUpdateTime(const QString &key, const QString &now);
