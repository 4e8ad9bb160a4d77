/*
 * Answers schedule reads and writes from entries held in memory, so a test can fill the store, let
 * requests run against it and check what they changed. reply() sorts a request by its first byte:
 * the read command returns one page of entries, the write command records the request and changes
 * the map, and any other byte gets no answer. One mutex guards the state; the private helpers take
 * no lock and rely on reply() holding it.
 */
#include "tests/support/fakeschedulestore.h"

#include <QMutexLocker>

FakeScheduleStore::FakeScheduleStore(int readCommand, int writeCommand, Kind kind)
    : m_readCommand(readCommand)
    , m_writeCommand(writeCommand)
    , m_kind(kind)
{
}

void FakeScheduleStore::setKind(Kind kind)
{
    QMutexLocker lock(&m_mutex);
    m_kind = kind;
}

void FakeScheduleStore::setPageSize(int entries)
{
    QMutexLocker lock(&m_mutex);
    // At least 1, because reply() divides by the page size.
    m_pageSize = qMax(1, entries);
}

void FakeScheduleStore::setMaxCount(int count)
{
    QMutexLocker lock(&m_mutex);
    m_maxCount = count;
}

void FakeScheduleStore::setEntries(int channelIndex, const QList<QByteArray> &entries)
{
    QMutexLocker lock(&m_mutex);
    QMap<int, QByteArray> &channel = m_entries[channelIndex];
    channel.clear();
    // Byte 1 is the key, so an entry needs at least two bytes. Of entries sharing a number the
    // last one stays, and the map hands them back in ascending number order.
    for (const QByteArray &entry : entries)
        channel.insert(quint8(entry.at(1)), entry);
}

QList<QByteArray> FakeScheduleStore::entries(int channelIndex) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.value(channelIndex).values();
}

QByteArray FakeScheduleStore::entry(int channelIndex, int number) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.value(channelIndex).value(number);
}

QList<QByteArray> FakeScheduleStore::writes() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

int FakeScheduleStore::recordSize() const
{
    return m_kind == Light ? 9 : 10;
}

QList<QByteArray> FakeScheduleStore::page(const QList<QByteArray> &all, int page) const
{
    return all.mid(page * m_pageSize, m_pageSize);
}

std::optional<QByteArray> FakeScheduleStore::reply(const QByteArray &content)
{
    QMutexLocker lock(&m_mutex);
    const auto at = [&content](int i) { return i < content.size() ? int(quint8(content.at(i))) : 0; };
    const int command = at(0);
    if (command == m_readCommand) {
        const bool light = m_kind != Climate;
        const int index = at(1);
        if (light && index != 0xFF)
            return std::nullopt;
        QList<QByteArray> all;
        if (light) {
            for (const QMap<int, QByteArray> &channel : qAsConst(m_entries))
                all += channel.values();
        } else {
            all = m_entries.value(index).values();
        }
        const int pageNumber = at(2);
        // Rounds up: 11 entries at 5 per page give (11 + 4) / 5 = 3 pages, numbered from 0, the
        // last holding one entry. An empty list gives 0 pages.
        const int pages = (all.size() + m_pageSize - 1) / m_pageSize;
        const QList<QByteArray> shown = page(all, pageNumber);
        QByteArray reply;
        reply += char(command);
        reply += char(index);
        reply += char(0xF8);
        reply += char(0);
        reply += char(light ? 0 : m_maxCount);
        reply += char(pageNumber);
        reply += char(pages);
        reply += char(shown.size());
        for (const QByteArray &entry : shown)
            reply += entry;
        return reply;
    }
    if (command != m_writeCommand)
        return std::nullopt;
    // Recorded before the checks below, so writes() also lists requests that are then refused.
    m_writes.append(content);
    if (m_kind == Climate) {
        const int index = at(4);
        const int number = at(5);
        if (number >= m_maxCount)
            return std::nullopt;
        // Bytes 5 to 13 run from the number to the temperature; with the index in front they make
        // the 10-byte entry. Another operation changes nothing but is still acknowledged.
        if (at(6) == 0xFF)
            m_entries[index].remove(number);
        else if (at(6) == 0x80)
            m_entries[index].insert(number, QByteArray(1, char(index)) + content.mid(5, 9));
        QByteArray ack;
        ack += char(command);
        ack += char(index);
        ack += char(0xF8);
        return ack;
    }
    const int size = recordSize();
    const int count = at(3);
    // Checks the whole list before storing anything, so one short record or too high a number
    // refuses the write and leaves the entries as they were.
    for (int i = 0; i < count; ++i) {
        const QByteArray record = content.mid(4 + size * i, size);
        if (record.size() < size || quint8(record.at(1)) >= m_maxCount)
            return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        const QByteArray record = content.mid(4 + size * i, size);
        m_entries[quint8(record.at(0))].insert(quint8(record.at(1)), record);
    }
    QByteArray ack;
    ack += char(command);
    ack += char(0x00);
    ack += char(0xF8);
    return ack;
}

QByteArray climateEntry(int channelIndex, int number, int minutes, int days, int on, int temperature, int operation)
{
    // The minutes travel as high and low byte: 390 becomes 1 and 134, since 256 + 134 = 390.
    QByteArray entry;
    for (int value : {channelIndex, number, operation, 1, 1, minutes >> 8, minutes & 0xFF, days, on, temperature})
        entry += char(quint8(value));
    return entry;
}
