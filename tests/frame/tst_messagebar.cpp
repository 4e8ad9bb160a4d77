// The message bar: a row per announced message, the alarm dialog it owns,
// the sound per message type, and rows leaving by what was deleted.

#include "core/broadcastsocket.h"
#include "frame/alarmqueuedialog.h"
#include "frame/messagebar.h"
#include "frame/messagedialogs.h"
#include "frame/messageitem.h"
#include "tests/support/messagefixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the alarm dialog and notes how the bar drives it.
class AlarmStandIn : public AlarmQueueDialog
{
public:
    static QStringList calls;

    void clearMessages() override { calls << QStringLiteral("clear"); }
    void appendMessage(messageRecord record) override { calls << QStringLiteral("append %1").arg(record.id); }
    void setVisible(bool visible) override
    {
        if (visible)
            calls << QStringLiteral("show");
        AlarmQueueDialog::setVisible(visible);
    }
};

QStringList AlarmStandIn::calls;

universalSwitchMessage announcement(int logId, int type, int status)
{
    universalSwitchMessage msg;
    msg.log_id = logId;
    msg.message_type = type;
    msg.message_status = status;
    return msg;
}

QString rowIds(const MessageBar &bar)
{
    QStringList ids;
    for (const MessageItem *row : bar.rows())
        ids << QString::number(row->record().id);
    return ids.join(QLatin1Char(' '));
}

} // namespace

class TestMessageBar : public QObject
{
    Q_OBJECT

private:
    QStringList m_played;
    bool m_audioOutput = true;
    int m_probes = 0;

    void setSoundOutput(const QString &soundDevices)
    {
        MessageBar::setSoundOutput([this] {
            ++m_probes;
            return m_audioOutput;
        }, [this](const QString &path) { m_played << path; }, soundDevices);
    }

    void announce(int logId, int type, int status)
    {
        emit g_broadcastSocket.signalsAppendMessage(announcement(logId, type, status));
    }

    // Log rows 1 to n: odd ids alarms of panel 1 in room 1, even ids service messages of panel 2 in room 2.
    static bool writeRows(int n)
    {
        QString sql;
        for (int id = 1; id <= n; ++id) {
            const bool alarm = id % 2 == 1;
            sql += QStringLiteral("insert or replace into tbl_message_log(id,message_id,message_type,message_status,panel_id,"
                                  "room_id,recv_time) values(%1,%2,%3,0,%4,%4,'2024-03-05 14:07:09');")
                       .arg(id)
                       .arg(alarm ? 1 : 2)
                       .arg(alarm ? 1 : 0)
                       .arg(alarm ? 1 : 2);
        }
        return MessageFixture::run(sql);
    }

private slots:
    void initTestCase()
    {
        setSoundOutput(QString());
        MessageDialogs dialogs;
        dialogs.createAlarmDialog = []() -> AlarmQueueDialog * { return new AlarmStandIn; };
        setMessageDialogs(dialogs);
    }

    void init()
    {
        QVERIFY(MessageFixture::open());
        QVERIFY(writeRows(6));
        m_played.clear();
        m_audioOutput = true;
        m_probes = 0;
        AlarmStandIn::calls.clear();
    }

    void appending_data()
    {
        QTest::addColumn<QString>("announcements");  // "log:type:status", separated by blanks
        QTest::addColumn<bool>("audioOutput");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("sounds");
        QTest::newRow("alarm: row, dialog, alarm sound") << "1:1:0" << true << "1"
                                                        << "clear,append 1,show"
                                                        << "alarm";
        QTest::newRow("service: row and service sound only") << "2:0:0" << true << "2" << "" << "service";
        QTest::newRow("user cancel is listed too") << "2:0:1" << true << "2" << "" << "service";
        QTest::newRow("handled states are ignored") << "1:1:2 1:1:3 2:0:4 2:0:-1" << true << "" << "" << "";
        QTest::newRow("log row not in the table") << "99:1:0" << true << "" << "" << "";
        // A service switch going off re-announces its row: refreshed in place, sounded again.
        QTest::newRow("same row twice") << "2:0:0 2:0:1" << true << "2" << "" << "service,service";
        QTest::newRow("second alarm while the dialog is open") << "1:1:0 3:1:0" << true << "1 3"
                                                               << "clear,append 1,show,append 3"
                                                               << "alarm,alarm";
        QTest::newRow("no audio output: silent, otherwise the same") << "1:1:0 2:0:0" << false << "1 2"
                                                                     << "clear,append 1,show"
                                                                     << "";
    }

    // Which rows, dialog calls and sounds each announcement gives.
    void appending()
    {
        QFETCH(QString, announcements);
        QFETCH(bool, audioOutput);
        QFETCH(QString, rows);
        QFETCH(QString, dialog);
        QFETCH(QString, sounds);
        m_audioOutput = audioOutput;
        MessageBar bar;
        for (const QString &item : announcements.split(QLatin1Char(' '))) {
            const QStringList parts = item.split(QLatin1Char(':'));
            announce(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
        }
        QCOMPARE(rowIds(bar), rows);
        QCOMPARE(AlarmStandIn::calls.join(QLatin1Char(',')), dialog);
        QStringList expected;
        for (const QString &kind : sounds.split(QLatin1Char(','), Qt::SkipEmptyParts))
            expected << QStringLiteral(":/myFiles/audio/%1.wav").arg(kind);
        QCOMPARE(m_played, expected);
    }

    // A row re-announced takes the row's new state from the table.
    void refreshedRowShowsNewState()
    {
        MessageBar bar;
        announce(2, 0, 0);
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_message_log set message_status = 1 where id = 2;")));
        announce(2, 0, 1);
        QCOMPARE(bar.rows().size(), 1);
        QCOMPARE(bar.rows().first()->record().message_status, 1);
    }

    // An alarm arriving after the dialog was closed starts its list anew.
    void closedDialogStartsAnew()
    {
        MessageBar bar;
        announce(1, 1, 0);
        bar.alarmDialog()->hide();
        announce(3, 1, 0);
        QCOMPARE(AlarmStandIn::calls.join(QLatin1Char(',')),
                 QStringLiteral("clear,append 1,show,clear,append 3,show"));
        QVERIFY(bar.alarmDialog()->isVisible());
        QVERIFY(!bar.alarmDialog()->testAttribute(Qt::WA_QuitOnClose));
    }

    void removing_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("left");
        QTest::newRow("one log row") << 3 << 0 << "1 2 4 5 6";
        QTest::newRow("a room's rows") << 2 << 1 << "1 3 5";
        QTest::newRow("a panel's rows") << 1 << 2 << "2 4 6";
        QTest::newRow("a message definition's rows") << 2 << 3 << "1 3 5";
        QTest::newRow("unknown type is a log row") << 4 << 7 << "1 2 3 5 6";
        QTest::newRow("nothing matches") << 9 << 1 << "1 2 3 4 5 6";
    }

    // Rows leave by the field the removal names; the others keep their order.
    void removing()
    {
        QFETCH(int, value);
        QFETCH(int, type);
        QFETCH(QString, left);
        MessageBar bar;
        for (int id = 1; id <= 6; ++id)
            announce(id, 0, 0);
        emit g_broadcastSocket.signalsRemoveMessage(value, type);
        QCOMPARE(rowIds(bar), left);
        // A new row still goes below the others.
        QVERIFY(writeRows(7));
        announce(7, 0, 0);
        QCOMPARE(rowIds(bar), left + QStringLiteral(" 7"));
    }

    void removingAPiece_data()
    {
        QTest::addColumn<QVector<int>>("ids");
        QTest::addColumn<QString>("left");
        QTest::newRow("some rows and others") << QVector<int>{2, 5, 99} << "1 3 4 6";
        QTest::newRow("every row") << QVector<int>{1, 2, 3, 4, 5, 6} << "";
        QTest::newRow("no row of the bar") << QVector<int>{7, 8} << "1 2 3 4 5 6";
    }

    // The Message page's deletion tells each piece's rows at once: the bar kept the
    // alarms it deleted. It drops exactly those rows.
    void removingAPiece()
    {
        QFETCH(QVector<int>, ids);
        QFETCH(QString, left);
        MessageBar bar;
        for (int id = 1; id <= 6; ++id)
            announce(id, 0, 0);
        emit g_broadcastSocket.signalsRemoveMessages(ids);
        QCOMPARE(rowIds(bar), left);
    }

    // A removal before any row and two removals of one row in the same turn leave the right rows.
    void removingEdges()
    {
        MessageBar bar;
        emit g_broadcastSocket.signalsRemoveMessage(1, 0);
        QCOMPARE(rowIds(bar), QString());
        announce(1, 0, 0);
        announce(2, 0, 0);
        emit g_broadcastSocket.signalsRemoveMessage(1, 0);
        emit g_broadcastSocket.signalsRemoveMessage(1, 0);
        QCOMPARE(rowIds(bar), QStringLiteral("2"));
    }

    // An alarm nobody has dealt with left the bar once a hundred newer rows had
    // arrived. Waiting rows stay however many there are; beyond the bound only
    // rows already dealt with give way, the oldest first.
    void waitingRowsStay()
    {
        const int n = MessageBar::kMaxRows + 2;
        QVERIFY(writeRows(n + 1));
        m_audioOutput = false;
        MessageBar bar;
        for (int id = 1; id <= n; ++id)
            announce(id, id % 2, 0);
        QCOMPARE(bar.rows().size(), n);
        QCOMPARE(bar.rows().first()->record().id, 1);

        for (int id : {4, 2}) {
            messageRecord record = bar.rows().at(id - 1)->record();
            record.message_status = 3;
            emit g_broadcastSocket.signalsUpdateMessage(record);
        }
        announce(n + 1, 1, 0);
        QStringList expected;
        for (int id = 1; id <= n + 1; ++id) {
            if (id != 2 && id != 4)
                expected << QString::number(id);
        }
        QCOMPARE(rowIds(bar), expected.join(QLatin1Char(' ')));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar.findChildren<MessageItem *>().size(), n - 1);
    }

    void outputsLookedForOnce_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("a sound device comes") << true;
        // A machine without sound devices has no folder for them until the first comes.
        QTest::newRow("the first sound device comes") << false;
    }

    // Each alarm looked for audio outputs anew, milliseconds of the window each: once, and again when devices change.
    void outputsLookedForOnce()
    {
        QFETCH(bool, folderThere);
        QTemporaryDir dev;
        const QString snd = dev.filePath(QStringLiteral("snd"));
        QVERIFY(!folderThere || QDir().mkdir(snd));
        setSoundOutput(snd);
        const auto restore = qScopeGuard([this] { setSoundOutput(QString()); });
        m_audioOutput = false;
        MessageBar bar;
        for (int i = 0; i < 20; ++i)
            announce(1 + 2 * (i % 3), 1, 0);
        QCOMPARE(m_probes, 1);
        QVERIFY(m_played.isEmpty());

        m_audioOutput = true;
        if (folderThere) {
            QFile device(snd + QStringLiteral("/pcmC0D0p"));
            QVERIFY(device.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkdir(snd));
        }
        // The change comes through the event loop: alarms go on until the bar has looked again.
        QTRY_VERIFY((announce(1, 1, 0), m_probes == 2));
        const int played = m_played.size();
        for (int i = 0; i < 20; ++i)
            announce(1 + 2 * (i % 3), 1, 0);
        QCOMPARE(m_probes, 2);
        QCOMPARE(m_played.size(), played + 20);
    }
};

QTEST_MAIN(TestMessageBar)
#include "tst_messagebar.moc"
