/*
 * Answers the energy queries 0x34, 0x30 and 0x32 from a channel table and per-channel record lists
 * that the setters replace. The setters and reply() take the same mutex, so a reply is built from
 * one consistent state. Other queries, and a table query while the table is empty, get
 * std::nullopt.
 */
#include "tests/support/fakeenergystore.h"

#include <QMutexLocker>

namespace {

void appendWord(QByteArray &bytes, quint16 value)
{
    bytes += char(quint8(value >> 8));
    bytes += char(quint8(value));
}

} // namespace

void FakeEnergyStore::setTable(const QList<Channel> &table)
{
    QMutexLocker lock(&m_mutex);
    m_table = table;
}

void FakeEnergyStore::setRecords(int channel, bool annual, const QList<Record> &records)
{
    QMutexLocker lock(&m_mutex);
    (annual ? m_annual : m_daily)[channel] = records;
}

void FakeEnergyStore::setTableCut(int bytes)
{
    QMutexLocker lock(&m_mutex);
    m_tableCut = bytes;
}

std::optional<QByteArray> FakeEnergyStore::reply(const QByteArray &content)
{
    QMutexLocker lock(&m_mutex);
    const int sub = content.isEmpty() ? -1 : quint8(content.at(0));
    if (sub == 0x34) {
        if (m_table.isEmpty())
            return std::nullopt;
        QByteArray bytes;
        bytes += char(0x34);
        bytes += char(0xF8);
        bytes += char(quint8(m_table.size()));
        for (const Channel &channel : m_table)
            appendWord(bytes, channel.multiplier);
        // All multipliers come first, then all of today's values: six channels make 3 + 24 = 27
        // bytes.
        for (const Channel &channel : m_table)
            appendWord(bytes, channel.today);
        bytes.chop(m_tableCut);
        return bytes;
    }
    if (sub != 0x30 && sub != 0x32)
        return std::nullopt;
    const int index = content.size() > 1 ? quint8(content.at(1)) : 0;
    // A channel without records gives an empty list, so it is answered with a count of 0, not left
    // unanswered.
    const QList<Record> records = (sub == 0x32 ? m_annual : m_daily).value(index + 1);
    QByteArray bytes;
    bytes += char(sub);
    bytes += char(index);
    bytes += char(0xF8);
    bytes += QByteArray(4, '\0');
    bytes += char(quint8(records.size()));
    // Seven bytes for each record, numbered from 1, so two records make 8 + 14 = 22 bytes.
    for (int i = 0; i < records.size(); ++i) {
        bytes += char(quint8(i + 1));
        const quint32 time = records.at(i).time;
        appendWord(bytes, quint16(time >> 16));
        appendWord(bytes, quint16(time));
        appendWord(bytes, records.at(i).reading);
    }
    return bytes;
}
