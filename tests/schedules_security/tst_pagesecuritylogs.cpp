// The security log page against a fake panel with a short resend period: every
// page of the log is read once, newest lines first; replies out of turn add
// nothing; a silent panel is asked ten times and reported; a stop empties the
// reading; a room without a panel reads nobody's.

#include "core/fixedtext.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmateriallabel.h"
#include "schedules_security/pagesecuritylogs.h"
#include "tests/support/fakelongpacket.h"
#include "tests/support/fakesecuritypanel.h"
#include "tests/support/repeats.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/common/refreshwatcher.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

constexpr int kPanelDevice = 50;
constexpr quint32 kBase = 1600000000;

// The log's entries: entry i is zone "Z<i>" at kBase + i.
QList<QByteArray> logOf(int entries)
{
    QList<QByteArray> log;
    for (int i = 0; i < entries; ++i)
        log << fakeZoneEntry(0, "Z" + QByteArray::number(i), kBase + quint32(i));
    return log;
}

// The zone names of the shown lines, top to bottom.
QStringList zonesShown(const PageSecurityLogs &page)
{
    QStringList zones;
    for (const SecurityLogRecord &r : page.shownRecords())
        zones << fieldText(r.line).section(QLatin1Char(' '), 2, 2);
    return zones;
}

QStringList logRequests(const FakeBus &bus)
{
    QStringList list;
    for (const QString &command : commands(bus)) {
        if (command.startsWith(QLatin1String("requestSecurityLogs")))
            list << command;
    }
    return list;
}

void deliverPage(int page, int count, const QList<QByteArray> &entries)
{
    const quint8 ip[4] = {127, 0, 0, 3};
    QByteArray frame = makeFakeLongPacket(ip, 1, kPanelDevice, 0x0BE9, 0xA157, 1, 254,
                                          fakeSecurityLogBody(page, count, entries));
    emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(frame.data()), frame.size());
}

} // namespace

class TestPageSecurityLogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;
    FakeSecurityPanel *m_panel = nullptr;
    std::unique_ptr<PageSecurityLogs> m_page;

    void enter(int room)
    {
        emit g_broadcastSocket.signalsPageEnter(QString::number(room), QStringLiteral("0"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        // The request's sender is the application's own address.
        g_subId = QStringLiteral("1");
        g_devId = QStringLiteral("254");
        PageSecurityLogs::setRetryPeriod(kPeriodMs);
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        QVERIFY(SecurityBench::emptySecurityTables());
        SecurityRecord module;
        module.subnet_id = 1;
        module.device_id = kPanelDevice;
        module.area_no = 1;
        module.room_id = kRoom;
        QVERIFY(SecurityBench::insertSecurityRow(module));
        m_panel = m_bus->addDevice<FakeSecurityPanel>(1, kPanelDevice);
        m_page = std::make_unique<PageSecurityLogs>(QStringLiteral("Security Logs"), QStringLiteral("Security Logs"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanup()
    {
        m_page.reset();
        m_bus.reset();
    }

    // Pages 1 to the count are asked for once each, and every line is shown, newest first.
    void readsEveryPage_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("one page") << 3 << 8 << QStringList{"requestSecurityLogs 1/50 1,1"};
        QTest::newRow("three pages") << 7 << 3
                                     << QStringList{"requestSecurityLogs 1/50 1,1", "requestSecurityLogs 1/50 2,3",
                                                    "requestSecurityLogs 1/50 3,3"};
        QTest::newRow("empty log") << 0 << 8 << QStringList{"requestSecurityLogs 1/50 1,1"};
    }

    void readsEveryPage()
    {
        QFETCH(int, entries);
        QFETCH(int, pageSize);
        QFETCH(QStringList, requests);
        m_panel->setLog(logOf(entries));
        m_panel->setLogPageSize(pageSize);
        enter(kRoom);
        QTRY_VERIFY(m_page->isDone());
        QStringList newestFirst;
        for (int i = entries - 1; i >= 0; --i)
            newestFirst << QStringLiteral("Z%1").arg(i);
        QCOMPARE(zonesShown(*m_page), newestFirst);
        QCOMPARE(m_page->totalLabel()->text(), QStringLiteral("Total Log Records:%1").arg(entries));
        // Nothing is asked again once the reading is done; a resend of a late
        // answer's page, which a loaded machine brings, is not news.
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(collapsedRepeats(logRequests(*m_bus)), requests);
    }

    // A reply for a page already taken, or after the last page, adds nothing.
    void repliesOutOfTurn()
    {
        m_panel->setFault(FakeBusDevice::Fault::NoAnswer);
        enter(kRoom);
        QTRY_VERIFY(!logRequests(*m_bus).isEmpty());
        deliverPage(1, 2, logOf(2));
        QTRY_VERIFY(logRequests(*m_bus).contains(QStringLiteral("requestSecurityLogs 1/50 2,2")));
        deliverPage(1, 2, logOf(2));
        QCOMPARE(m_page->records().size(), 2);
        deliverPage(2, 2, logOf(3).mid(2));
        QVERIFY(m_page->isDone());
        QCOMPARE(zonesShown(*m_page), QStringList({"Z2", "Z1", "Z0"}));
        deliverPage(2, 2, logOf(3).mid(2));
        QCOMPARE(m_page->records().size(), 3);
        QCOMPARE(zonesShown(*m_page), QStringList({"Z2", "Z1", "Z0"}));
    }

    // A silent panel: the page is asked for ten times, then the loss is told and the status
    // line says so instead of a success.
    void givesUp()
    {
        m_panel->setFault(FakeBusDevice::Fault::NoAnswer);
        enter(kRoom);
        QTRY_VERIFY(information().contains(QStringLiteral("1-50 lost connection")));
        QCOMPARE(logRequests(*m_bus).size(), 10);
        const QStringList asked = logRequests(*m_bus);
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>{"requestSecurityLogs 1/50 1,1"});
        QTRY_COMPARE(m_page->refreshingCtrl()->statusText(), RefreshWatcher::lostText(1, 1));
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(logRequests(*m_bus).size(), 10);
        QVERIFY(m_page->shownRecords().isEmpty());
    }

    // A navigation's stop empties the reading; the reply that comes after it adds nothing.
    void stopEndsTheReading()
    {
        m_panel->setFault(FakeBusDevice::Fault::NoAnswer);
        enter(kRoom);
        deliverPage(1, 3, logOf(2));
        QCOMPARE(m_page->records().size(), 2);
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(m_page->records().isEmpty());
        QCOMPARE(m_page->totalLabel()->text(), QStringLiteral("Total Log Records:0"));
        deliverPage(1, 1, logOf(2));
        QVERIFY(m_page->records().isEmpty());
        // Requests sent before the stop may still be on their way.
        QTest::qWait(2 * kPeriodMs);
        const int asked = logRequests(*m_bus).size();
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(logRequests(*m_bus).size(), asked);
    }

    // A room without a panel row forgets the last room's panel: neither the entry nor the
    // refresh icon reads it.
    void roomWithoutPanel()
    {
        m_panel->setLog(logOf(2));
        enter(kRoom);
        QTRY_VERIFY(m_page->isDone());
        m_bus->clearReceived();
        information().clear();
        emit g_broadcastSocket.signalsStopRefresh(false);
        enter(kRoom + 1);
        m_page->labelRefresh_pressed();
        QCOMPARE(information(), QStringList({QStringLiteral("Please add the security information."),
                                             QStringLiteral("Please add the security information.")}));
        QTest::qWait(3 * kPeriodMs);
        QVERIFY(logRequests(*m_bus).isEmpty());
        QVERIFY(m_page->shownRecords().isEmpty());
    }

    // After a reading every line shows; an edit's change then narrows them, both ends included.
    void editsFilter()
    {
        m_panel->setLog(logOf(4));
        enter(kRoom);
        QTRY_VERIFY(m_page->isDone());
        m_page->startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase + 1));
        m_page->endEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase + 2));
        QCOMPARE(zonesShown(*m_page), QStringList({"Z2", "Z1"}));
        QCOMPARE(m_page->totalLabel()->text(), QStringLiteral("Total Log Records:2"));
        QCOMPARE(m_page->records().size(), 4);
    }
};

QTEST_MAIN(TestPageSecurityLogs)
#include "tst_pagesecuritylogs.moc"
