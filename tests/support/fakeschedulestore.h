#pragma once

// The schedules a fake device keeps in its memory, per channel index, as the
// device's schedule requests (opcode 0x2024) read and write them.
//
// Air conditioner and floor heating (readCommand 0x28 / 0x2A, writeCommand 0x29 / 0x2B):
//   [read, index, page]      -> [read, index, F8, 0, max, page, pages, n, n x 10-byte entries]
//   [write, 0, 1, 1, index, number, op, time type, offset type, min hi, min lo, days, on, temp]
//                             -> [write, index, F8]; op 0x80 adds or changes, 0xFF deletes
//   10-byte entry: index, number, op, time type, offset type, min hi, min lo, days, on, temp.
// Light (0x22 / 0x23), every channel of the device in one list:
//   [0x22, FF, page]         -> [0x22, FF, F8, 0, 0, page, pages, n, n records]
//   [0x23, 0, 1, k, k records] -> [0x23, 0, F8]
//   record: 9 bytes (index, number, enable, time type, offset type, min hi, min lo, days, level)
//   or, for colour lights on one device, 10 (index, number, time type, offset type, min hi,
//   min lo, days, level, hue, saturation).
// A page holds at most `pageSize` entries; pages = ceil(entries / pageSize). A write of a
// number at or above `maxCount` is not answered, as a full device would not take it.
// The store has its own lock, so a test may read it while the installation runs.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>

#include <optional>

class FakeScheduleStore
{
public:
    enum Kind { Climate, Light, ColorLight };

    FakeScheduleStore(int readCommand, int writeCommand, Kind kind);

    void setKind(Kind kind);
    void setPageSize(int entries);
    void setMaxCount(int count);
    void setEntries(int channelIndex, const QList<QByteArray> &entries);
    QList<QByteArray> entries(int channelIndex) const;
    // The entry of that number on a channel; empty when there is none.
    QByteArray entry(int channelIndex, int number) const;
    // Writes that reached the store, in order (the request contents).
    QList<QByteArray> writes() const;

    // The reply content of one 0x2024 request; nothing when the sub-command is
    // not this store's or the request is refused.
    std::optional<QByteArray> reply(const QByteArray &content);

private:
    int recordSize() const;
    QList<QByteArray> page(const QList<QByteArray> &all, int page) const;

    mutable QMutex m_mutex;
    int m_readCommand;
    int m_writeCommand;
    Kind m_kind;
    int m_pageSize = 5;
    int m_maxCount = 64;
    QMap<int, QMap<int, QByteArray>> m_entries;  // index -> number -> entry
    QList<QByteArray> m_writes;
};

// A 10-byte climate entry of time type 1 at the time point.
QByteArray climateEntry(int channelIndex, int number, int minutes, int days, int on, int temperature,
                        int operation = 0x80);
