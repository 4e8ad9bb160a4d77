/*
 * Plays a panel whose areas and log a test sets up and whose requests then read or change them.
 * reply() runs with the state already locked by the base class: long packets go to the log, short
 * ones to the area named in their first byte. Changes made by a request stay in the area, so
 * area() shows them afterwards.
 */
#include "tests/support/fakesecuritypanel.h"

#include "tests/support/fakelongpacket.h"

#include <QMutexLocker>

#include <algorithm>

FakeSecurityPanel::FakeSecurityPanel(quint8 subnet, quint8 device, QList<int> areas, quint16 typeCode)
    : FakeStatefulDevice(subnet, device, typeCode)
{
    for (int number : areas)
        m_areas.insert(number, Area());
}

FakeSecurityPanel::Area FakeSecurityPanel::area(int number) const
{
    QMutexLocker lock(&m_mutex);
    return m_areas.value(number);
}

void FakeSecurityPanel::setArea(int number, const Area &area)
{
    QMutexLocker lock(&m_mutex);
    m_areas.insert(number, area);
}

void FakeSecurityPanel::setLog(const QList<QByteArray> &entries)
{
    QMutexLocker lock(&m_mutex);
    m_log = entries;
}

void FakeSecurityPanel::setLogPageSize(int entries)
{
    QMutexLocker lock(&m_mutex);
    m_logPageSize = std::max(1, entries);
}

int FakeSecurityPanel::logPageCount() const
{
    QMutexLocker lock(&m_mutex);
    return std::max(1, int((m_log.size() + m_logPageSize - 1) / m_logPageSize));
}

// Works out the page count itself because reply() calls it with the mutex held, and logPageCount()
// would lock that mutex again and hang. With 17 entries at 8 per page the count is (17 + 7) / 8 =
// 3, and page 3 starts at entry 16.
std::optional<QByteArray> FakeSecurityPanel::logPage(int page) const
{
    const int count = std::max(1, int((m_log.size() + m_logPageSize - 1) / m_logPageSize));
    const QList<QByteArray> entries = page >= 1 ? m_log.mid((page - 1) * m_logPageSize, m_logPageSize)
                                                : QList<QByteArray>();
    return fakeSecurityLogBody(page, count, entries);
}

std::optional<QByteArray> FakeSecurityPanel::reply(const FakeBusPacket &request)
{
    if (request.isLong) {
        if (request.opcode != 0xA156)
            return std::nullopt;
        // The page number is big-endian: bytes 1 and 2 give 258.
        return logPage(fakeByte(request.content, 2) << 8 | fakeByte(request.content, 3));
    }
    const QByteArray &c = request.content;
    const int number = fakeByte(c, 0);
    // fakeByte() gives 0 for an empty content, which would otherwise pass for area 0.
    if (c.isEmpty() || !m_areas.contains(number))
        return std::nullopt;
    Area &a = m_areas[number];
    switch (request.opcode) {
    case 0x011E:
        // A silent panic only hides the mode from this read; the stored mode is kept.
        return fakeBytes({number, a.silentPanic ? 0 : a.mode});
    case 0x0104:
        a.mode = fakeByte(c, 1);
        // Mode 6 ends a panic but not a silent one, which stays until setArea() replaces the area.
        if (a.mode == 6)
            a.panic = false;
        return fakeBytes({number, a.mode});
    case 0x010C:
        if (fakeByte(c, 1) == 4) {
            a.panic = true;
            return fakeBytes({number, 4});
        }
        if (fakeByte(c, 1) == 0 && fakeByte(c, 2) == 0x20) {
            a.silentPanic = true;
            return fakeBytes({number, 0});
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
