// The energy consumption chart against a fake light controller with a short
// resend period: the channel table first, then the records; a held table is
// not asked again; replies of others, of another channel or view, or cut
// short are not taken; a silent device is asked ten times and reported.

#include "energy_logs_messages/pageenergyconsumption.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialradiobutton.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/tilebench.h"
#include "tiles/common/refreshwatcher.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

constexpr int kDevice = 20;
constexpr int kChannel = 3;

quint32 noonOf(const QDate &day)
{
    return quint32(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch());
}

QStringList energyRequests(const FakeBus &bus)
{
    QStringList list;
    for (const QString &command : commands(bus)) {
        if (command.startsWith(QLatin1String("readEnergy")))
            list << command;
    }
    return list;
}

// The requests with resends folded: on a loaded machine a request may go out again before its answer.
QStringList folded(const QStringList &requests)
{
    QStringList list;
    for (const QString &request : requests) {
        if (list.isEmpty() || list.last() != request)
            list << request;
    }
    return list;
}

QStringList repeated(int n, const QString &text)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

QByteArray recordsReply(int sub, int channel, const QDate &day, int reading)
{
    const quint32 t = noonOf(day);
    return bytes({sub, channel - 1, 0xF8, 0, 0, 0, 0, 1, 1, int(t >> 24), int(t >> 16), int(t >> 8), int(t),
                  reading >> 8, reading & 0xFF});
}

} // namespace

class TestPageEnergyConsumption : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;
    FakeLightDevice *m_light = nullptr;
    std::unique_ptr<PageEnergyConsumption> m_page;
    const QDate m_today = QDate::currentDate();

    void enter() { emit g_broadcastSocket.signalsPageEnter(QStringLiteral("Desk"), QStringLiteral("1-20-3")); }

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        PageEnergyConsumption::setRetryPeriod(kPeriodMs);
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        QVERIFY(setProjectValue(currentProjectName(), QStringLiteral("electricity_price"), QStringLiteral("0.5")));
        m_light = m_bus->addDevice<FakeLightDevice>(1, kDevice);
        // Channel 3: 6000 per reading (a tenth of a kWh); today 25 readings.
        m_light->energy().setTable({{60000, 1}, {0, 0}, {6000, 25}});
        m_light->energy().setRecords(kChannel, false, {{noonOf(m_today.addDays(-1)), 120}});
        m_light->energy().setRecords(kChannel, true, {{noonOf(m_today), 4000}});
        m_page = std::make_unique<PageEnergyConsumption>(QStringLiteral("Energy Consumption"),
                                                         QStringLiteral("Energy Consumption"));
        m_page->resize(1200, 800);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanup()
    {
        m_page.reset();
        m_bus.reset();
    }

    // The table, then the channel's daily records at once; the bars as kWh with today's from the table.
    void readsTableThenRecords()
    {
        enter();
        QTRY_VERIFY(m_page->isDone());
        QCOMPARE(folded(energyRequests(*m_bus)),
                 QStringList({"readEnergyChannelTable 1/20", "readEnergyConsumption 1/20 3,0"}));
        QCOMPARE(m_page->seriesLabel(), QStringLiteral("Desk"));
        QCOMPARE(m_page->categories().size(), 30);
        const QList<double> values = m_page->values();
        QCOMPARE(values.size(), 30);
        QCOMPARE(values.at(28), 12.0);
        QCOMPARE(values.last(), 2.5);
        QCOMPARE(m_page->axisMaximum(), 20.0);
        QTRY_COMPARE(m_page->refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        // Nothing is asked once the records are in (requests sent before may still be on their way).
        QTest::qWait(2 * kPeriodMs);
        const int asked = energyRequests(*m_bus).size();
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(energyRequests(*m_bus).size(), asked);
    }

    // Monthly and Annualy keep the held table and ask only for records; the price view redraws
    // from what is held, without traffic.
    void switchesKeepTheTable()
    {
        enter();
        QTRY_VERIFY(m_page->isDone());
        m_page->radioButtonAnnual()->click();
        QTRY_VERIFY(m_page->isDone());
        QCOMPARE(m_page->categories().size(), 12);
        QCOMPARE(m_page->values().last(), 400.0);
        // 400 is above 200: (2 + 1) x 200 = 600, and 400 is not above 480.
        QCOMPARE(m_page->axisMaximum(), 600.0);
        m_page->radioButtonMonthly()->click();
        QTRY_VERIFY(m_page->isDone());
        QCOMPARE(folded(energyRequests(*m_bus)),
                 QStringList({"readEnergyChannelTable 1/20", "readEnergyConsumption 1/20 3,0",
                              "readEnergyConsumption 1/20 3,1", "readEnergyConsumption 1/20 3,0"}));

        QTest::qWait(2 * kPeriodMs);
        const int asked = energyRequests(*m_bus).size();
        m_page->pushButtonConsumptionPrice()->click();
        QCOMPARE(m_page->pushButtonConsumptionPrice()->text(), QStringLiteral("Price"));
        QCOMPARE(m_page->values().at(28), 6.0);
        QCOMPARE(m_page->values().last(), 1.25);
        m_page->pushButtonConsumptionPrice()->click();
        QCOMPARE(m_page->pushButtonConsumptionPrice()->text(), QStringLiteral("Consumption[KW/H]"));
        QCOMPARE(m_page->values().at(28), 12.0);
        QTest::qWait(2 * kPeriodMs);
        QCOMPARE(energyRequests(*m_bus).size(), asked);

        // A new entry starts afresh: the table is asked again, Monthly, consumption.
        m_page->radioButtonAnnual()->click();
        m_page->pushButtonConsumptionPrice()->click();
        QTRY_VERIFY(m_page->isDone());
        QTest::qWait(2 * kPeriodMs);
        m_bus->clearReceived();
        enter();
        QVERIFY(m_page->radioButtonMonthly()->isChecked());
        QVERIFY(!m_page->isPriceView());
        QTRY_VERIFY(m_page->isDone());
        QTRY_COMPARE(folded(energyRequests(*m_bus)),
                     QStringList({"readEnergyChannelTable 1/20", "readEnergyConsumption 1/20 3,0"}));
    }

    // Replies that are not this page's are not taken, and the asking goes on.
    void foreignAndWrongReplies()
    {
        m_light->setFault(FakeBusDevice::Fault::NoAnswer);
        enter();
        const QByteArray table = bytes({0x34, 0xF8, 3, 0xEA, 0x60, 0, 0, 0x17, 0x70, 0, 1, 0, 0, 0, 25});
        deliver(devicePacket(1, kDevice + 1, 0x2025, table));                // another device
        deliver(devicePacket(1, kDevice, 0x2025, bytes({0x34, 0x00}) + table.mid(2)));  // no success mark
        deliver(devicePacket(1, kDevice, 0x2025, table.left(table.size() - 1)));      // one byte short
        QVERIFY(m_page->channelTable().isEmpty());
        QCOMPARE(energyRequests(*m_bus).count(QStringLiteral("readEnergyConsumption 1/20 3,0")), 0);

        // The table is taken, and the records are asked for at once.
        deliver(devicePacket(1, kDevice, 0x2025, table));
        QCOMPARE(m_page->channelTable().size(), 3);
        QTRY_VERIFY(energyRequests(*m_bus).count(QStringLiteral("readEnergyConsumption 1/20 3,0")) >= 1);

        deliver(devicePacket(1, kDevice, 0x2025, recordsReply(0x30, kChannel - 1, m_today, 50)));  // another channel
        deliver(devicePacket(1, kDevice, 0x2025, recordsReply(0x32, kChannel, m_today, 50)));  // the annual view's
        deliver(devicePacket(1, kDevice, 0x2024, recordsReply(0x30, kChannel, m_today, 50)));  // a request
        QVERIFY(!m_page->isDone());
        QVERIFY(m_page->values().isEmpty());
        deliver(devicePacket(1, kDevice, 0x2025, recordsReply(0x30, kChannel, m_today.addDays(-2), 50)));
        QVERIFY(m_page->isDone());
        QCOMPARE(m_page->values().at(27), 5.0);
    }

    // A daily reply that arrives after the switch to Annualy is not drawn as months.
    void lateReplyOfTheOtherView()
    {
        enter();
        QTRY_VERIFY(m_page->isDone());
        m_light->setFault(FakeBusDevice::Fault::NoAnswer);
        m_page->radioButtonAnnual()->click();
        deliver(devicePacket(1, kDevice, 0x2025, recordsReply(0x30, kChannel, m_today, 3000)));
        QVERIFY(!m_page->isDone());
        QVERIFY(m_page->values().isEmpty());
        deliver(devicePacket(1, kDevice, 0x2025, recordsReply(0x32, kChannel, m_today, 3000)));
        QVERIFY(m_page->isDone());
        QCOMPARE(m_page->categories().size(), 12);
        QCOMPARE(m_page->values().last(), 300.0);
    }

    // A silent device: the table is asked ten times, then the loss is told and the status line
    // says so instead of a success; the chart keeps what it showed.
    void givesUp()
    {
        m_light->setFault(FakeBusDevice::Fault::NoAnswer);
        enter();
        QTRY_VERIFY(information().contains(QStringLiteral("Desk lost connection")));
        QCOMPARE(energyRequests(*m_bus), repeated(10, QStringLiteral("readEnergyChannelTable 1/20")));
        QTRY_COMPARE(m_page->refreshingCtrl()->statusText(), RefreshWatcher::lostText(1, 1));
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(energyRequests(*m_bus).size(), 10);

        // With the table held, the records phase has ten tries of its own.
        m_light->setFault(FakeBusDevice::Fault::None);
        m_page->labelRefresh_pressed();
        QTRY_VERIFY(m_page->isDone());
        m_light->setFault(FakeBusDevice::Fault::NoAnswer);
        m_bus->clearReceived();
        information().clear();
        m_page->radioButtonAnnual()->click();
        QTRY_VERIFY(information().contains(QStringLiteral("Desk lost connection")));
        // A resend of the monthly records that the device read only after the clearing
        // is not one of the annual tries.
        const QStringList annual = energyRequests(*m_bus).filter(QStringLiteral(" 3,1"));
        QCOMPARE(annual, repeated(10, QStringLiteral("readEnergyConsumption 1/20 3,1")));
    }

    // Leaving stops the asking.
    void stopEndsTheAsking()
    {
        m_light->setFault(FakeBusDevice::Fault::NoAnswer);
        enter();
        emit g_broadcastSocket.signalsStopRefresh(false);
        QTest::qWait(2 * kPeriodMs);
        const int asked = energyRequests(*m_bus).size();
        QTest::qWait(5 * kPeriodMs);
        QCOMPARE(energyRequests(*m_bus).size(), asked);
        QVERIFY(asked < 10);
    }
};

QTEST_MAIN(TestPageEnergyConsumption)
#include "tst_pageenergyconsumption.moc"
