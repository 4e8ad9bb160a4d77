#pragma once

// A security panel of the fake installation with some areas, each holding a
// mode and whether a panic or a silent panic stands on it:
//   0x011E [area]              -> 0x011F [area, mode]   (0 while a silent panic stands)
//   0x0104 [area, mode, 0, 0]  -> 0x0105 [area, mode]
//   0x010C [area, 4, 0, 0]     -> 0x010D [area, 4]      (panic)
//   0x010C [area, 0, 0x20, 0]  -> 0x010D [area, 0]      (silent panic)
//   0xA156 (long packet) page p -> 0xA157 (long packet): page p of its log,
//                                  the page count, and the page's entries
// Log pages count from 1; the page count is that of whole and part pages, at
// least 1; a page beyond it holds no entry. Requests for an area the panel
// does not have go unanswered. A handler added with on() (returning nothing)
// silences one opcode.

#include "tests/support/fakestatefuldevice.h"

#include <QMap>

class FakeSecurityPanel : public FakeStatefulDevice
{
public:
    struct Area
    {
        int mode = 6;
        bool panic = false;
        bool silentPanic = false;
    };

    FakeSecurityPanel(quint8 subnet, quint8 device, QList<int> areas = {1}, quint16 typeCode = 0x0BE9);

    Area area(int number) const;
    void setArea(int number, const Area &area);

    // The log's 16-byte entries, oldest first (tests/support/fakelongpacket.h
    // makes them), and how many a page holds.
    void setLog(const QList<QByteArray> &entries);
    void setLogPageSize(int entries);
    int logPageCount() const;

protected:
    std::optional<QByteArray> reply(const FakeBusPacket &request) override;

private:
    std::optional<QByteArray> logPage(int page) const;

    QMap<int, Area> m_areas;
    QList<QByteArray> m_log;
    int m_logPageSize = 8;
};
