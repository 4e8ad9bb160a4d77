#pragma once

// The energy figures a fake device keeps, as its energy requests (opcode
// 0x2024) read them:
//   [0x34]                    -> [0x34, F8, n, n multipliers, n readings of today]
//   [0x30 or 0x32, ch - 1, 0] -> [sub, ch - 1, F8, 0, 0, 0, 0, k, k records]
//   record: number, time (4 bytes, UTC seconds), reading (2 bytes), high byte first.
// 0x30 gives the channel's daily records, 0x32 its monthly ones, both dated by
// the test. Without a table the device does not answer 0x34. The store has its
// own lock, so a test may change it while the installation runs.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>

#include <optional>

class FakeEnergyStore
{
public:
    struct Record
    {
        quint32 time = 0;
        quint16 reading = 0;
    };
    struct Channel
    {
        quint16 multiplier = 0;
        quint16 today = 0;
    };

    void setTable(const QList<Channel> &table);
    void setRecords(int channel, bool annual, const QList<Record> &records);
    // Answers the table only this many bytes short (a cut reply), from now on.
    void setTableCut(int bytes);

    // The reply content of one 0x2024 request; nothing for another sub-command.
    std::optional<QByteArray> reply(const QByteArray &content);

private:
    mutable QMutex m_mutex;
    QList<Channel> m_table;
    QMap<int, QList<Record>> m_daily;
    QMap<int, QList<Record>> m_annual;
    int m_tableCut = 0;
};
