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
// The longest entry name of an archive, in bytes. This system writes
// "<project>/<project>.db3", "<project>/" and "<project>/photo_Room_<n>.png",
// and a project name is one folder name, which the file systems it runs on cap
// at 255 bytes (its database file's name too): a folder, a slash and a file name.
constexpr int kMaxFileNameBytes = 255;
constexpr int kMaxEntryNameBytes = 2 * kMaxFileNameBytes + 1;

// Milliseconds left before a transfer that began elapsedMs ago and has moved
// `moved` bytes falls below an average of bytesPerSecond, counted after graceMs;
// 0 or less once it has. Every byte earns time, so a transfer that keeps the rate
// always has at least the grace left.
inline qint64 msBeforeTooSlow(qint64 moved, qint64 elapsedMs, int bytesPerSecond, int graceMs)
{
    return graceMs + moved * 1000 / qMax(1, bytesPerSecond) - elapsedMs;
}

// A timer interval for such a span: not negative, not beyond what a timer takes.
inline int timerSpan(qint64 milliseconds)
{
    return int(qBound<qint64>(0, milliseconds, 24LL * 24 * 3600 * 1000));
}
