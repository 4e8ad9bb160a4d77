#pragma once

// Upper bounds for what a project transfer may hold. A project is one SQLite
// file and some pictures, a few megabytes; these leave ample room for large
// installations while keeping a hostile peer or archive from filling memory or disk.

#include <QtGlobal>

// A project archive as sent, received or held in memory.
constexpr qint64 kMaxArchiveBytes = 256LL * 1024 * 1024;
// The content of one archive once unpacked, and the number of its entries.
constexpr qint64 kMaxUnpackedBytes = 1024LL * 1024 * 1024;
constexpr int kMaxArchiveEntries = 10000;
