/*
 * Uses a local BroadcastSocket as an in-process bus: each test connects a lambda to a signal,
 * emits, and compares what the lambda stored. Sender and receiver live in one thread, so the
 * default connection runs the lambda inside the emit, and the results can be compared at once
 * without an event loop.
 */
#include "core/broadcastsocket.h"

#include <QtTest>

class TestSignalBus : public QObject
{
    Q_OBJECT

private slots:
    // A shorter navigation form reaches listeners of the full form with empty parameters.
    void shortFormsReachFullFormListeners()
    {
        BroadcastSocket bus;
        QStringList got;
        connect(&bus, &BroadcastSocket::signalsPageIdChanged, this,
                [&](QString id, QString name, QString prm1, QString prm2) {
                    got = QStringList{id, name, prm1, prm2};
                });
        // Default arguments on the signal fill the places left out; a null QString also compares
        // equal to "".
        emit bus.signalsPageIdChanged(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QCOMPARE(got, (QStringList{"Rooms", "Rooms", "", ""}));
        emit bus.signalsPageIdChanged(QStringLiteral("Operate Room"), QStringLiteral("Kitchen"), QStringLiteral("3"));
        QCOMPARE(got, (QStringList{"Operate Room", "Kitchen", "3", ""}));

        QStringList entered;
        connect(&bus, &BroadcastSocket::signalsPageEnter, this,
                [&](QString prm1, QString prm2) { entered = QStringList{prm1, prm2}; });
        emit bus.signalsPageEnter();
        QCOMPARE(entered, (QStringList{"", ""}));
    }

    // Records travel by value: the listener's copy is independent of the sender's.
    void recordsCarriedByValue()
    {
        BroadcastSocket bus;
        schedule received;
        connect(&bus, &BroadcastSocket::signalsScheduleStatus, this,
                [&](schedule s) { received = s; });
        schedule sent;
        sent[0] = 1;
        sent[13] = 0xAB;
        emit bus.signalsScheduleStatus(sent);
        // Cleared after the emit: a listener sharing the sender's storage would now read 0, not
        // 0xAB.
        sent[13] = 0;
        QCOMPARE(int(received[0]), 1);
        QCOMPARE(int(received[13]), 0xAB);
    }
};

QTEST_GUILESS_MAIN(TestSignalBus)
#include "tst_signalbus.moc"
