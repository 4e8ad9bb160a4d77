// The application itself on a LAN: a wall panel in the devices' network
// namespace presses its alarm switch, the application in its own namespace
// answers it on the bus and logs the alarm in its project database.

#include "tests/support/messagefixture.h"

#include "tests/support/fakeinstallation.h"
#include "tests/support/fakepanel.h"
#include "tests/support/virtuallan.h"
#include "tests/support/voqprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

class TestPanelAlarmLan : public QObject
{
    Q_OBJECT

private:
    VirtualLan m_lan;
    VoqProcess m_app;
    QString m_database;

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("network namespaces need root");
        QVERIFY(m_app.prepare());
        m_database = m_app.databasePath();
        QString error;
        QVERIFY2(m_lan.up(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        m_app.stop();
        m_lan.leave();
        m_lan.down();
    }

    // One press of an alarm switch: answered to every device, one pending row in tbl_message_log.
    void alarmPressIsAnsweredAndLogged()
    {
        // A first start makes the project database; the panel and its message are added to it.
        QVERIFY(m_app.createProjectDatabase());
        QVERIFY(sqliteRun(m_database, MessageFixture::definitionsSql()));

        QVERIFY(m_lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_lan.leave());
        QVERIFY(listening);
        FakePanel *panel = devices.addDevice<FakePanel>(1, 30);

        QVERIFY(m_app.start(&m_lan));
        const QProcess &app = m_app.process();
        // The panel presses until the application, once up, answers.
        const qint64 pressed = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; i < 40 && panel->answers().isEmpty() && app.state() == QProcess::Running; ++i) {
            devices.broadcast(panel->press(5, true));
            QTest::qWait(500);
        }
        const QList<QByteArray> answers = panel->answers();
        QVERIFY(!answers.isEmpty());
        for (const QByteArray &answer : answers)
            QCOMPARE(answer.toHex(), QByteArray("0501"));
        const FakeBusPacket firstAnswer = [&] {
            for (const FakeBusPacket &request : panel->requests()) {
                if (request.opcode == 0xE01D)
                    return request;
            }
            return FakeBusPacket();
        }();
        QCOMPARE(int(firstAnswer.sourceSubnet), 1);
        QCOMPARE(int(firstAnswer.sourceDevice), 254);
        QCOMPARE(int(firstAnswer.targetSubnet), 255);
        QCOMPARE(int(firstAnswer.targetDevice), 255);

        // Every answered press is one pending alarm of panel 1 in room 1. A press sent before
        // the first answer came back can still be answered late: both counts are read again.
        QTRY_COMPARE_WITH_TIMEOUT(sqliteRead(m_database, QStringLiteral("select count(*) from tbl_message_log")),
                                  QString::number(panel->answers().size()), 10000);
        QCOMPARE(sqliteRead(m_database, QStringLiteral(
                     "select distinct message_id||' '||message_type||' '||message_status||' '||panel_id||' '||room_id "
                     "from tbl_message_log")),
                 QStringLiteral("1 1 0 1 1"));
        const QDateTime received = QDateTime::fromString(
            sqliteRead(m_database, QStringLiteral("select max(recv_time) from tbl_message_log")),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(received.isValid());
        QVERIFY(qAbs(received.toSecsSinceEpoch() - pressed) < 60);
        m_app.stop();
    }
};

QTEST_GUILESS_MAIN(TestPanelAlarmLan)
#include "tst_panelalarm_lan.moc"
