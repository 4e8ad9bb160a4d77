// The security zone tile against a fake security panel: the modes it reads
// and marks, the sentences it writes, the sets after the unlock dialog, the
// silent panic after the security password, the panic hold and the panic
// page's slide, and the replies it must ignore.

#include "tests/support/fakesecuritypanel.h"
#include "tests/support/repeats.h"
#include "tests/support/sendtimes.h"
#include "tests/tiles/metering_security/securitybench.h"
#include "tiles/common/colorlabel.h"
#include "tiles/metering_security/securityduress.h"
#include "tiles/metering_security/securityitem.h"
#include "tiles/metering_security/securitymenubaritem.h"
#include "tiles/metering_security/securitymodeitem.h"
#include "material/qtmateriallabel.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TileBench;
using namespace SecurityBench;

namespace {

// Long enough that an answer on a loaded machine still beats the resend.
constexpr int kCommandPeriodMs = 500;

SecurityRecord panelRecord(int area = 1)
{
    SecurityRecord r;
    r.subnet_id = 1;
    r.device_id = 50;
    r.area_no = area;
    r.room_id = kRoom;
    return r;
}

// The modes whose pictures are marked.
QList<int> marked(const SecurityItem &tile)
{
    QList<int> modes;
    for (const SecurityModeItem *item : tile.modeItems()) {
        if (item->isSelected())
            modes << item->mode();
    }
    return modes;
}

// What reached the fake, a late answer's resends counted once.
QStringList securityCommands(const FakeBus &bus)
{
    return collapsedRepeats(TileBench::commands(bus));
}

// The content bytes of every frame that reached the fake with the opcode.
QList<QByteArray> contentsOf(const FakeBus &bus, quint16 opcode)
{
    QList<QByteArray> list;
    for (const QByteArray &frame : bus.received()) {
        if (frame.size() > 27 && quint8(frame.at(21)) == opcode >> 8 && quint8(frame.at(22)) == (opcode & 0xFF))
            list << frame.mid(25, frame.size() - 27);
    }
    return list;
}

// The same, a late answer's resends counted once.
QList<QByteArray> sentOnce(const FakeBus &bus, quint16 opcode)
{
    return collapsedRepeats(contentsOf(bus, opcode));
}

} // namespace

class TestSecurityItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

    FakeSecurityPanel *addPanel(int mode = 6)
    {
        auto *panel = m_bus->addDevice<FakeSecurityPanel>(1, 50, QList<int>{1, 2});
        FakeSecurityPanel::Area area;
        area.mode = mode;
        panel->setArea(1, area);
        return panel;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        // Hashed once, before any timing matters.
        hashOf(kUnlock);
        hashOf(kSecurity);
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        QVERIFY(emptySecurityTables());
        forgetSilentPanic(panelRecord());
        SecurityMenuBarItem::setHoldPeriod(1000);
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void modeReplies_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("vacation") << 1 << QList<int>{1} << "mode is vacation";
        QTest::newRow("away") << 2 << QList<int>{2} << "mode is away";
        QTest::newRow("night") << 3 << QList<int>{3} << "mode is night";
        QTest::newRow("disarm") << 6 << QList<int>{6} << "mode is disarm";
        // Every other mode marks Disarm, with its own sentence where it has one.
        QTest::newRow("panic") << 4 << QList<int>{6} << "mode is panic";
        QTest::newRow("silent panic") << 0 << QList<int>{6} << "mode is slient panic";
        QTest::newRow("5") << 5 << QList<int>{6} << "mode is disarm";
        QTest::newRow("7") << 7 << QList<int>{6} << "mode is disarm";
        QTest::newRow("255") << 255 << QList<int>{6} << "mode is disarm";
    }

    // A mode read's answer: the marked picture and the one sentence.
    void modeReplies()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, marks);
        QFETCH(QString, sentence);
        PollingTile::setTimerPeriod(1000);
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        QCOMPARE(marked(tile), QList<int>{});
        tile.startRefreshDelayed(0);
        deliver(devicePacket(1, 50, 0x011F, bytes({1, mode})));
        QCOMPARE(marked(tile), marks);
        QVERIFY(tile.isRefreshFinished());
        QCOMPARE(logRows(), QStringList{"0|security device(1-50-1)|" + sentence});
    }

    void ignoredReplies_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("shown");
        QTest::newRow("another panel") << devicePacket(1, 51, 0x011F, bytes({1, 2})) << true;
        QTest::newRow("another area") << devicePacket(1, 50, 0x011F, bytes({2, 2})) << true;
        QTest::newRow("without the mode byte") << devicePacket(1, 50, 0x011F, bytes({1})) << true;
        QTest::newRow("another opcode") << devicePacket(1, 50, 0x0121, bytes({1, 2})) << true;
        QTest::newRow("for another PC") << devicePacket(1, 50, 0x011F, bytes({1, 2}), 0x0258, 1, 200) << true;
        QTest::newRow("tile not shown") << devicePacket(1, 50, 0x011F, bytes({1, 2})) << false;
    }

    // Only its own panel's answers for its own area, while shown, count.
    void ignoredReplies()
    {
        QFETCH(QByteArray, packet);
        QFETCH(bool, shown);
        PollingTile::setTimerPeriod(1000);
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        if (shown)
            showTile(tile);
        tile.startRefreshDelayed(0);
        deliver(packet);
        QCOMPARE(marked(tile), QList<int>{});
        QVERIFY(!tile.isRefreshFinished());
        QCOMPARE(logRows(), QStringList{});
    }

    // A refresh reads the area's mode from the panel, first thing.
    void refreshReadsTheMode()
    {
        addPanel(3);
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(securityCommands(*m_bus), QStringList{"readSecurityMode 1/50 1"});
        QCOMPARE(marked(tile), QList<int>{3});
        QCOMPARE(logRows(), QStringList{"0|security device(1-50-1)|mode is night"});
    }

    // A room with sensors but no module row: nothing is ever sent, every
    // request is refused, the panic hold does not start.
    void roomWithoutModule()
    {
        addPanel();
        SecurityRecord zero;
        zero.room_id = kRoom;
        SecurityItem tile(zero, QColor(38, 52, 64));
        showTile(tile);
        tile.startRefreshDelayed(0);
        QVERIFY(tile.isRefreshFinished());
        UnlockAnswers answers(kUnlock);
        QTest::mouseClick(tile.modeItems().at(1), Qt::LeftButton);
        QTest::mousePress(tile.menuBar()->panicLabel(), Qt::LeftButton);
        QVERIFY(!tile.menuBar()->isHolding());
        QTest::qWait(50);
        QCOMPARE(answers.count(), 0);
        QCOMPARE(information(), QStringList({"Please add the security information.",
                                             "Please add the security information."}));
        QCOMPARE(m_bus->received().size(), 0);
        QCOMPARE(marked(tile), QList<int>{});
    }

    // The unlock password: the mode as asked, answered, marked and logged; no
    // silent panic; "Unlock successfully" the only text.
    void setWithUnlockPassword()
    {
        PollingTile::setTimerPeriod(kCommandPeriodMs);
        FakeSecurityPanel *panel = addPanel();
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        UnlockAnswers answers(kUnlock);
        QTest::mouseClick(tile.modeItems().at(1), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.allowed(), QList<bool>{true});
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(2 * kCommandPeriodMs);
        QCOMPARE(securityCommands(*m_bus), QStringList{"setSecurityMode 1/50 1,2"});
        QCOMPARE(sentOnce(*m_bus, 0x0104), QList<QByteArray>{bytes({1, 2, 0, 0})});
        QCOMPARE(panel->area(1).mode, 2);
        QVERIFY(!panel->area(1).silentPanic);
        QCOMPARE(marked(tile), QList<int>{2});
        QCOMPARE(information(), QStringList{"Unlock successfully"});
        QCOMPARE(logRows(), QStringList{"0|security device(1-50-1)|mode is away"});
    }

    void duress_data()
    {
        QTest::addColumn<QString>("unlock");
        QTest::addColumn<QString>("security");
        QTest::newRow("security password") << kUnlock << kSecurity;
        // When both are the same, every accepted change raises the silent panic.
        QTest::newRow("equal passwords") << kSecurity << kSecurity;
    }

    // The security password: the mode as asked, then, from a fresh count, the
    // silent panic until the panel confirms it. The screen shows the asked
    // mode, the log holds its one sentence, no debug line is written, and a
    // later read that reports the silent panic gives nothing away.
    void duress()
    {
        QFETCH(QString, unlock);
        QFETCH(QString, security);
        PollingTile::setTimerPeriod(kCommandPeriodMs);
        FakeSecurityPanel *panel = addPanel();
        QVERIFY(insertSecurityRow(panelRecord(), unlock, security));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        DebugLines debug;
        {
            UnlockAnswers answers(kSecurity);
            QTest::mouseClick(tile.modeItems().at(0), Qt::LeftButton);
            QCOMPARE(answers.count(), 1);
        }
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(2 * kCommandPeriodMs);
        QCOMPARE(securityCommands(*m_bus), QStringList({"setSecurityMode 1/50 1,1", "setSecurityMode 1/50 1,0"}));
        QCOMPARE(sentOnce(*m_bus, 0x0104), QList<QByteArray>{bytes({1, 1, 0, 0})});
        QCOMPARE(sentOnce(*m_bus, 0x010C), QList<QByteArray>{bytes({1, 0, 0x20, 0})});
        QVERIFY(panel->area(1).silentPanic);
        QCOMPARE(panel->area(1).mode, 1);
        QCOMPARE(marked(tile), QList<int>{1});
        QCOMPARE(tile.mode(), 1);
        QVERIFY(!tile.duress());
        QCOMPARE(information(), QStringList{"Unlock successfully"});
        QCOMPARE(logRows(), QStringList{"0|security device(1-50-1)|mode is vacation"});

        // The panel now reports the silent panic: the tile keeps showing Vacation, the log stays.
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(securityCommands(*m_bus).last(), QStringLiteral("readSecurityMode 1/50 1"));
        QCOMPARE(marked(tile), QList<int>{1});
        QCOMPARE(logRows().size(), 1);
        // A tile made later (another page) sees it the same way.
        SecurityItem other(panelRecord(), QColor(61, 83, 102));
        showTile(other);
        other.startRefreshDelayed(0);
        QTRY_VERIFY(other.isRefreshFinished());
        QCOMPARE(marked(other), QList<int>{1});
        QCOMPARE(logRows().size(), 1);
        QCOMPARE(DebugLines::lines(), QStringList{});

        // Once the panel reports a mode of its own, it is shown and logged again.
        FakeSecurityPanel::Area cleared;
        cleared.mode = 6;
        panel->setArea(1, cleared);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(marked(tile), QList<int>{6});
        QCOMPARE(logRows().last(), QStringLiteral("0|security device(1-50-1)|mode is disarm"));
    }

    // Unanswered sets are resent a period apart, ten times; then "lost
    // connection", and the mode the panel last reported is marked again
    // (none: no mark) instead of the one that never took.
    void setGivesUp_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<QList<int>>("marksAfter");
        QTest::newRow("after a read of Night") << 3 << QList<int>{3};
        QTest::newRow("nothing reported") << -1 << QList<int>{};
    }

    void setGivesUp()
    {
        QFETCH(int, reported);
        QFETCH(QList<int>, marksAfter);
        PollingTile::setTimerPeriod(kPeriodMs);
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        if (reported >= 0) {
            tile.startRefreshDelayed(0);
            deliver(devicePacket(1, 50, 0x011F, bytes({1, reported})));
            QVERIFY(tile.isRefreshFinished());
        }
        SendTimes sends;
        UnlockAnswers answers(kUnlock);
        QTest::mouseClick(tile.modeItems().at(1), Qt::LeftButton);
        QCOMPARE(marked(tile), QList<int>{2});
        QTRY_COMPARE(information(), QStringList({"Unlock successfully", "1-50 lost connection"}));
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(sends.frames().size(), 10);
        // The resends keep to the period's beat: the i-th no sooner than i periods after the first.
        for (int i = 1; i < sends.times().size(); ++i) {
            const qint64 since = sends.times().at(i) - sends.times().at(0);
            QVERIFY2(since >= i * minimumPeriodNs(kPeriodMs),
                     qPrintable(QStringLiteral("send %1 after %2 ns").arg(i).arg(since)));
        }
        QCOMPARE(marked(tile), marksAfter);
        QVERIFY(tile.isRefreshFinished());
    }

    // A silent panic that the panel never confirms ends after ten sends
    // without a word: a "lost connection" would tell that something was sent.
    void silentPanicGivesUpQuietly()
    {
        PollingTile::setTimerPeriod(kPeriodMs);
        FakeSecurityPanel *panel = addPanel();
        panel->on(0x010C, [](const FakeBusPacket &) { return std::optional<QByteArray>(); });
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        {
            UnlockAnswers answers(kSecurity);
            QTest::mouseClick(tile.modeItems().at(2), Qt::LeftButton);
        }
        QTRY_VERIFY(contentsOf(*m_bus, 0x010C).size() >= 10);
        QTRY_VERIFY(tile.isRefreshFinished());
        const int sent = contentsOf(*m_bus, 0x010C).size();
        QTest::qWait(6 * kPeriodMs);
        QCOMPARE(contentsOf(*m_bus, 0x010C).size(), sent);
        QCOMPARE(sentOnce(*m_bus, 0x0104).size(), 1);
        // Ten sends; a mode set resent for a late answer is confirmed again, and each
        // confirmation restarts the ten (see below).
        const int sets = contentsOf(*m_bus, 0x0104).size();
        QVERIFY2(sent == 10 || (sets > 1 && sent <= 10 * sets),
                 qPrintable(QStringLiteral("%1 sends after %2 mode sets").arg(sent).arg(sets)));
        QCOMPARE(information(), QStringList{"Unlock successfully"});
        QCOMPARE(marked(tile), QList<int>{3});
    }

    // A confirmation repeated during the silent panic (a resent set answered late, or the panel
    // telling it again) sends the silent panic at once and gives it ten fresh sends.
    void repeatedConfirmationRestartsSilentPanic()
    {
        PollingTile::setTimerPeriod(kPeriodMs);
        FakeSecurityPanel *panel = addPanel();
        panel->on(0x010C, [](const FakeBusPacket &) { return std::optional<QByteArray>(); });
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        SendTimes sends;
        const auto silentPanics = [&sends] {
            int n = 0;
            for (const QByteArray &frame : sends.frames())
                n += frame.size() > 27 && quint8(frame.at(21)) == 0x01 && quint8(frame.at(22)) == 0x0C;
            return n;
        };
        {
            UnlockAnswers answers(kSecurity);
            QTest::mouseClick(tile.modeItems().at(2), Qt::LeftButton);
        }
        QTRY_VERIFY(silentPanics() >= 3);
        const int before = silentPanics();
        QVERIFY(!tile.isRefreshFinished());
        deliver(devicePacket(1, 50, 0x0105, bytes({1, 3})));
        QCOMPARE(silentPanics(), before + 1);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(6 * kPeriodMs);
        QCOMPARE(silentPanics(), before + 10);
        QCOMPARE(information(), QStringList{"Unlock successfully"});
        QCOMPARE(marked(tile), QList<int>{3});
    }

    // A cancelled unlock dialog changes nothing and says nothing.
    void unlockCancelled()
    {
        addPanel();
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        UnlockAnswers answers{QString()};
        QTest::mouseClick(tile.modeItems().at(3), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(m_bus->received().size(), 0);
        QCOMPARE(information(), QStringList{});
        QCOMPARE(marked(tile), QList<int>{});
    }

    void panicHold_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("asked");
        // Released after the fourth tick, just short of five seconds.
        QTest::newRow("4.9 s") << 4 << false;
        QTest::newRow("5 s") << 5 << true;
        QTest::newRow("held far longer") << 9 << true;
    }

    // The panic asks only at the fifth tick of holding, once however long the
    // hold lasts; then it is sent at once, before any answer, Disarm is
    // marked and the panic page is asked for. The ticks are driven by hand,
    // so the test counts them and never the clock.
    void panicHold()
    {
        QFETCH(int, ticks);
        QFETCH(bool, asked);
        PollingTile::setTimerPeriod(1000);
        SecurityMenuBarItem::setHoldPeriod(3600 * 1000);
        addPanel()->setFault(FakeBusDevice::Fault::NoAnswer);
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QSignalSpy requests(tile.menuBar(), &SecurityMenuBarItem::signalsModeChanged);
        ColorLabel *badge = tile.menuBar()->badge();
        QTest::mousePress(tile.menuBar()->panicLabel(), Qt::LeftButton);
        QCOMPARE(badge->text(), QStringLiteral("0"));
        QVERIFY(badge->isVisible());
        for (int tick = 1; tick <= ticks && tile.menuBar()->isHolding(); ++tick) {
            tile.menuBar()->slotsDelayPanic();
            if (tick <= 4)
                QCOMPARE(badge->text(), QString::number(tick));
        }
        QTest::mouseRelease(tile.menuBar()->panicLabel(), Qt::LeftButton);
        QTest::qWait(30);
        QVERIFY(!badge->isVisible());
        QVERIFY(!tile.menuBar()->isHolding());
        QCOMPARE(requests.size(), asked ? 1 : 0);
        QCOMPARE(contentsOf(*m_bus, 0x010C), asked ? QList<QByteArray>{bytes({1, 4, 0, 0})} : QList<QByteArray>{});
        QCOMPARE(pages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(pages.at(0), QVariantList({"Security Panic", "Security Panic", "1", "0"}));
            QCOMPARE(marked(tile), QList<int>{6});
        }
    }

    // The links open the room's zones and logs; a press on one cancels a panic hold.
    void menuLinks()
    {
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem tile(panelRecord(), QColor(38, 52, 64));
        showTile(tile);
        SecurityMenuBarItem::setHoldPeriod(1000);
        QSignalSpy pages(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mousePress(tile.menuBar()->panicLabel(), Qt::LeftButton);
        QVERIFY(tile.menuBar()->isHolding());
        QTest::mousePress(tile.menuBar()->zonesLabel(), Qt::LeftButton);
        QVERIFY(!tile.menuBar()->isHolding());
        QTest::mousePress(tile.menuBar()->logsLabel(), Qt::LeftButton);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0), QVariantList({"Security Zones", "Security Zones", "1", "0"}));
        QCOMPARE(pages.at(1), QVariantList({"Security Logs", "Security Logs", "1", "0"}));
    }

    void pageBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QByteArray>>("arms");
        QTest::newRow("unlocked") << kUnlock << QList<QByteArray>{bytes({1, 6, 0, 0})};
        // Cancelled: the panel stays in its panic.
        QTest::newRow("cancelled") << QString() << QList<QByteArray>{};
    }

    // One slide of the panic page asks for the password once, however many
    // tiles the room has (its tab and its category page), and disarms only
    // when unlocked; another room's slide is not this room's.
    void pageBack()
    {
        QFETCH(QString, typed);
        QFETCH(QList<QByteArray>, arms);
        PollingTile::setTimerPeriod(kCommandPeriodMs);
        addPanel();
        QVERIFY(insertSecurityRow(panelRecord()));
        SecurityItem onTab(panelRecord(), QColor(38, 52, 64));
        SecurityItem onCategoryPage(panelRecord(), QColor(61, 83, 102));
        showTile(onTab);
        UnlockAnswers answers(typed);
        emit g_broadcastSocket.signalsPageBack(kRoom + 1);
        QCOMPARE(answers.count(), 0);
        emit g_broadcastSocket.signalsPageBack(kRoom);
        QCOMPARE(answers.count(), 1);
        QTest::qWait(2 * kCommandPeriodMs);
        QCOMPARE(sentOnce(*m_bus, 0x0104), arms);
        // The next slide is answered again.
        emit g_broadcastSocket.signalsPageBack(kRoom);
        QCOMPARE(answers.count(), 2);
    }
};

QTEST_MAIN(TestSecurityItem)
#include "tst_securityitem.moc"
