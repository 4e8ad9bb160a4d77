// The AC and floor-heat schedule pages against fake devices: the unit first,
// then the list page by page; which replies count; the write request and what
// its acknowledgement does to the list; when "Save successfully" comes; giving
// up; and a refresh or an Add that comes while the page is busy.

#include "core/schedulecommands.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "schedules_security/pagescheduleac.h"
#include "schedules_security/pageschedulefloorheat.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/modaldialog.h"
#include "tests/support/tilebench.h"
#include "tiles/lighting_climate/acscheduledlg.h"
#include "tiles/lighting_climate/scheduleacitem.h"

#include <QtTest>

#include <memory>

using namespace TileBench;

namespace {

// Long enough that nothing is resent while a test hands replies in itself.
constexpr int kQuietPeriodMs = 60000;
const QString kAddress = QStringLiteral("1-30-2");  // channel 2: index 1 on the wire

QList<QByteArray> entries(int n, int channelIndex)
{
    QList<QByteArray> list;
    for (int i = 0; i < n; ++i)
        list << climateEntry(channelIndex, i, 360 + i, 0x3E, 1, 20 + i);
    return list;
}

QByteArray readReply(int command, int channelIndex, int page, int pages, const QList<QByteArray> &items,
                     int max = 16)
{
    QByteArray content = bytes({command, channelIndex, 0xF8, 0, max, page, pages, int(items.size())});
    for (const QByteArray &item : items)
        content += item;
    return devicePacket(1, 30, 0x2025, content);
}

schedule record(int number, int minutes, int operation = kScheduleSave)
{
    schedule s;
    s[0] = 1;
    s[1] = 30;
    s[2] = 1;
    s[3] = quint8(number);
    s[4] = quint8(operation);
    s[5] = 1;
    s[6] = 1;
    s[7] = quint8(minutes >> 8);
    s[8] = quint8(minutes);
    s[9] = 0x01;
    s[10] = 1;
    s[11] = 24;
    return s;
}

QList<int> numbers(const QList<schedule> &list)
{
    QList<int> result;
    for (const schedule &s : list)
        result << s[3];
    return result;
}

template <class Page>
std::unique_ptr<Page> showPage(const char *name)
{
    auto page = std::make_unique<Page>(QString::fromLatin1(name), QString::fromLatin1(name));
    page->resize(1200, 800);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

} // namespace

class TestPageScheduleClimate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
    }

    void cleanup()
    {
        m_bus.reset();
        PollingTile::setTimerPeriod(kPeriodMs);
    }

    void readsEveryPage_data()
    {
        QTest::addColumn<bool>("floorHeat");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("reads");
        // A device with no entries reports page count 0: page 0 is read once.
        QTest::newRow("AC, no entries") << false << 0 << QStringList{"readAcSchedule 1/30 1,0"};
        QTest::newRow("AC, one page") << false << 3 << QStringList{"readAcSchedule 1/30 1,0"};
        QTest::newRow("AC, three pages")
            << false << 13
            << QStringList{"readAcSchedule 1/30 1,0", "readAcSchedule 1/30 1,1", "readAcSchedule 1/30 1,2"};
        // Every read of the floor-heat page carries 0x2A.
        QTest::newRow("floor heat, three pages") << true << 13
                                                 << QStringList{"readFloorHeatSchedule 1/30 1,0",
                                                                "readFloorHeatSchedule 1/30 1,1",
                                                                "readFloorHeatSchedule 1/30 1,2"};
    }

    // The unit first, then each page as soon as the one before is in; one tile per entry.
    void readsEveryPage()
    {
        QFETCH(bool, floorHeat);
        QFETCH(int, count);
        QFETCH(QStringList, reads);
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        std::unique_ptr<PageScheduleClimate> page;
        if (floorHeat) {
            auto *heating = m_bus->addDevice<FakeFloorHeat>(1, 30, 1);
            heating->schedules().setEntries(1, entries(count, 1));
            heating->schedules().setEntries(0, entries(2, 0));
            page = showPage<PageScheduleFloorHeat>("Floor Heat Schedule");
        } else {
            auto *ac = m_bus->addDevice<FakeAirConditioner>(1, 30);
            ac->setTemperatureUnit(1);
            ac->schedules().setEntries(1, entries(count, 1));
            ac->schedules().setEntries(0, entries(2, 0));
            page = showPage<PageScheduleAC>("AC Schedule");
        }
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        QTRY_VERIFY(page->isListComplete());
        QCOMPARE(commands(*m_bus), QStringList{"readTemperatureUnit 1/30"} + reads);
        QCOMPARE(page->scheduleList().size(), count);
        QTRY_COMPARE(page->tiles().size(), count);
        if (count > 0 && !floorHeat)
            QCOMPARE(page->tiles().first()->temperatureText(), QStringLiteral("20\u00B0F"));
        QTRY_COMPARE(page->refreshingCtrl()->statusText(), QStringLiteral("Refresh Successfully"));
        QVERIFY(information().isEmpty());
    }

    // Only the reply for the asked page, channel and device counts; a unit
    // reply after the read sends nothing.
    void repliesThatCount()
    {
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        QTRY_COMPARE(commands(*m_bus), QStringList{"readTemperatureUnit 1/30"});
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        QTRY_COMPARE(commands(*m_bus).size(), 2);

        const QByteArray other = climateEntry(0, 7, 60, 1, 1, 22);
        deliver(readReply(0x28, 1, 0, 2, {entries(1, 1).first(), other}));
        QTRY_COMPARE(commands(*m_bus).size(), 3);
        QCOMPARE(commands(*m_bus).value(commands(*m_bus).size() - 1), QStringLiteral("readAcSchedule 1/30 1,1"));
        QCOMPARE(numbers(page->scheduleList()), QList<int>{0});

        // A late page 0, another device, another channel, no success mark.
        deliver(readReply(0x28, 1, 0, 2, {climateEntry(1, 5, 60, 1, 1, 22)}));
        deliver(devicePacket(1, 31, 0x2025, bytes({0x28, 1, 0xF8, 0, 16, 1, 2, 1}) + climateEntry(1, 6, 60, 1, 1, 22)));
        deliver(readReply(0x28, 0, 1, 2, {climateEntry(0, 6, 60, 1, 1, 22)}));
        deliver(devicePacket(1, 30, 0x2025, bytes({0x28, 1, 0xF5, 0, 16, 1, 2, 1}) + climateEntry(1, 6, 60, 1, 1, 22)));
        QTest::qWait(50);
        QVERIFY(!page->isListComplete());
        QCOMPARE(numbers(page->scheduleList()), QList<int>{0});

        // The last page; an entry with a listed key replaces it.
        QByteArray changed = entries(1, 1).first();
        changed[9] = 30;
        deliver(readReply(0x28, 1, 1, 2, {changed, climateEntry(1, 3, 60, 1, 1, 22)}, 8));
        QVERIFY(page->isListComplete());
        QCOMPARE(numbers(page->scheduleList()), (QList<int>{0, 3}));
        QCOMPARE(int(page->scheduleList().first()[11]), 30);
        QCOMPARE(page->maxCount(), 8);
        QCOMPARE(page->tiles().size(), 2);

        deliver(devicePacket(1, 30, 0xE121, bytes({1})));
        QTest::qWait(50);
        QCOMPARE(commands(*m_bus).size(), 3);
        QCOMPARE(page->temperatureUnit(), 1);
    }

    // An added entry takes the free number, travels as [0x29, 0, 1, 1, index,
    // record 3..11], lands in the device and the list; the report waits for
    // the write timer's next tick. A deleted one leaves both.
    void addAndDeleteRoundTrip()
    {
        PollingTile::setTimerPeriod(1000);
        auto *ac = m_bus->addDevice<FakeAirConditioner>(1, 30);
        QList<QByteArray> held = entries(3, 1);
        held.removeAt(1);  // numbers 0 and 2
        ac->schedules().setEntries(1, held);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        QTRY_VERIFY(page->isListComplete());

        whenModal<ACScheduleDlg>([](ACScheduleDlg *dialog) {
            dialog->hourEdit()->setText(QStringLiteral("9"));
            dialog->dayBoxes().at(0)->setChecked(true);  // MON
            dialog->addButton()->click();
        });
        page->addButton()->click();
        QTRY_COMPARE(ac->schedules().entry(1, 1).toHex(' '), QByteArray("01 01 80 01 01 02 1c 02 00 00"));
        QCOMPARE(commands(*m_bus).value(commands(*m_bus).size() - 1),
                 QStringLiteral("writeAcSchedule 1/30 [290001010101800101021c020000]"));
        QTRY_COMPARE(numbers(page->scheduleList()), (QList<int>{0, 2, 1}));
        QTRY_COMPARE(information(), QStringList{"Save successfully"});

        // The tile of number 2, edited to a deletion.
        ScheduleACItem *tile = page->tiles().value(1);
        QVERIFY(tile);
        QCOMPARE(int(tile->entry()[3]), 2);
        whenModal<ACScheduleDlg>([](ACScheduleDlg *dialog) { dialog->deleteButton()->click(); });
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(ac->schedules().entry(1, 2).isEmpty());
        QTRY_COMPARE(numbers(page->scheduleList()), (QList<int>{0, 1}));
        QTRY_COMPARE(page->tiles().size(), 2);
        QTRY_COMPARE(information().size(), 2);
    }

    // Entered for another unit while Add's dialog is open: the entry, numbered against the first unit's
    // list, is written to neither.
    void addDroppedWhenEnteredAgain()
    {
        auto *ac = m_bus->addDevice<FakeAirConditioner>(1, 30);
        ac->schedules().setEntries(1, entries(2, 1));
        m_bus->addDevice<FakeAirConditioner>(1, 31);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        QTRY_VERIFY(page->isListComplete());

        whenModal<ACScheduleDlg>([&page](ACScheduleDlg *dialog) {
            page->slotsPageEnter(QStringLiteral("Bath"), QStringLiteral("1-31-1"));
            dialog->hourEdit()->setText(QStringLiteral("9"));
            dialog->dayBoxes().at(0)->setChecked(true);  // MON
            dialog->addButton()->click();
        });
        page->addButton()->click();
        // A write would go out at once, ahead of the second unit's reads that complete its list.
        QTRY_VERIFY(page->isListComplete());
        QVERIFY(commands(*m_bus).contains(QStringLiteral("readTemperatureUnit 1/31")));
        for (const QString &command : commands(*m_bus))
            QVERIFY2(!command.startsWith(QLatin1String("writeAcSchedule")), qPrintable(command));
    }

    // "Save successfully" is the next tick's, not the acknowledgement's.
    void saveReportedOnTheNextTick()
    {
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        auto page = showPage<PageScheduleFloorHeat>("Floor Heat Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Bath floor"), kAddress);
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        deliver(readReply(0x2A, 1, 0, 1, entries(1, 1)));
        QVERIFY(page->isListComplete());

        page->slotsFHScheduleEdit(record(0, 600));
        QTRY_COMPARE(commands(*m_bus).value(commands(*m_bus).size() - 1), QStringLiteral("writeFloorHeatSchedule 1/30 [2b00010101008001010258010118]"));
        // Read traffic during the write neither starts a read nor ends the write.
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        deliver(readReply(0x2A, 1, 0, 1, {}));
        page->slotsSetStatus();
        QVERIFY(information().isEmpty());
        QTRY_COMPARE(commands(*m_bus).size(), 4);
        QCOMPARE(commands(*m_bus).value(3), commands(*m_bus).value(2));
        // Another channel's acknowledgement is not this write's.
        deliver(devicePacket(1, 30, 0x2025, bytes({0x2B, 0, 0xF8})));
        deliver(devicePacket(1, 30, 0x2025, bytes({0x2B, 1, 0xF8})));
        QCOMPARE(scheduleMinutes(page->scheduleList().first()), 600);
        QVERIFY(information().isEmpty());
        page->slotsSetStatus();
        QCOMPARE(information(), QStringList{"Save successfully"});
        QVERIFY(!page->isWriting());
    }

    // Ten unanswered sends, then "%s lost connection" on the next tick, for a
    // read and for a write; the write changes nothing in the list.
    void givesUp()
    {
        auto *ac = m_bus->addDevice<FakeAirConditioner>(1, 30);
        ac->setFault(FakeBusDevice::Fault::NoAnswer);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall AC"), kAddress);
        QTRY_COMPARE(information(), QStringList{"Hall AC lost connection"});
        QCOMPARE(commands(*m_bus), QStringList(QVector<QString>(10, QStringLiteral("readTemperatureUnit 1/30")).toList()));
        QTRY_COMPARE(page->refreshingCtrl()->statusText(), QStringLiteral("Hall AC lost connection"));

        m_bus->clearReceived();
        information().clear();
        page->slotsACScheduleEdit(record(1, 60));
        QTRY_COMPARE(information(), QStringList{"Hall AC lost connection"});
        QCOMPARE(commands(*m_bus).size(), 10);
        QVERIFY(page->scheduleList().isEmpty());
    }

    // After a read that was lost nothing is refreshing: Add says the list could
    // not be read and asks for a refresh.
    void addAfterALostRead()
    {
        auto *ac = m_bus->addDevice<FakeAirConditioner>(1, 30);
        ac->setFault(FakeBusDevice::Fault::NoAnswer);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall AC"), kAddress);
        QTRY_COMPARE(information(), QStringList{"Hall AC lost connection"});
        information().clear();
        page->addButton()->click();
        QCOMPARE(information(), QStringList{"The schedules could not be read; please refresh them first."});
    }

    // A refresh pressed while a write is unanswered waits for its outcome:
    // the write is reported, then the list is read again.
    void refreshDuringAWrite()
    {
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        deliver(readReply(0x28, 1, 0, 1, entries(2, 1)));
        QVERIFY(page->isListComplete());
        QTRY_COMPARE(commands(*m_bus).size(), 2);
        m_bus->clearReceived();

        page->slotsACScheduleEdit(record(1, 120));
        QTRY_COMPARE(commands(*m_bus).size(), 1);
        page->labelRefresh_pressed();
        QTest::qWait(50);
        QCOMPARE(commands(*m_bus).size(), 1);
        deliver(devicePacket(1, 30, 0x2025, bytes({0x29, 1, 0xF8})));
        page->slotsSetStatus();
        QCOMPARE(information(), QStringList{"Save successfully"});
        QTRY_COMPARE(commands(*m_bus).size(), 2);
        QCOMPARE(commands(*m_bus).value(commands(*m_bus).size() - 1), QStringLiteral("readTemperatureUnit 1/30"));
    }

    // A write that cuts a read short reads the list again once it is reported,
    // so the list is whole again.
    void writeDuringAReadReadsAgain()
    {
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        deliver(readReply(0x28, 1, 0, 2, entries(1, 1)));
        QTRY_COMPARE(commands(*m_bus).size(), 3);
        m_bus->clearReceived();

        page->slotsACScheduleEdit(record(0, 120));
        QTRY_COMPARE(commands(*m_bus).size(), 1);
        deliver(devicePacket(1, 30, 0x2025, bytes({0x29, 1, 0xF8})));
        page->slotsSetStatus();
        QCOMPARE(information(), QStringList{"Save successfully"});
        QTRY_COMPARE(commands(*m_bus).size(), 2);
        QCOMPARE(commands(*m_bus).value(1), QStringLiteral("readTemperatureUnit 1/30"));
        QVERIFY(!page->isListComplete());
    }

    // Add takes a number only from a whole list: while pages are missing it says so.
    void addWaitsForTheWholeList()
    {
        PollingTile::setTimerPeriod(kQuietPeriodMs);
        auto page = showPage<PageScheduleAC>("AC Schedule");
        QVERIFY(page);
        page->slotsPageEnter(QStringLiteral("Hall"), kAddress);
        deliver(devicePacket(1, 30, 0xE121, bytes({0})));
        deliver(readReply(0x28, 1, 0, 2, entries(1, 1)));
        page->addButton()->click();
        QCOMPARE(information(), QStringList{"Refreshing...,please wait for moment."});

        deliver(readReply(0x28, 1, 1, 2, {climateEntry(1, 1, 60, 1, 1, 22)}));
        bool opened = false;
        QList<int> given;
        whenModal<ACScheduleDlg>([&opened, &given](ACScheduleDlg *dialog) {
            opened = true;
            given = numbers(dialog->scheduleList);
            dialog->reject();
        });
        page->addButton()->click();
        QVERIFY(opened);
        QCOMPARE(given, (QList<int>{0, 1}));
    }
};

QTEST_MAIN(TestPageScheduleClimate)
#include "tst_pagescheduleclimate.moc"
