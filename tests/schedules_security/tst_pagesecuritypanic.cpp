// The panic page: the pulse disc's steps, and the slide that ends a panic. Only a
// left press on the knob starts a drag; the signal goes out once, when the knob's
// right edge reaches the track's, carrying the entered room.

#include "core/broadcastsocket.h"
#include "schedules_security/pagesecuritypanic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The page's size in these tests: the track spans x 300..699, y 539..588; the
// knob rests at x 320..351.
const QSize kPage(1000, 600);
constexpr int kKnobX = 335;
constexpr int kTrackY = 560;

struct Step
{
    QEvent::Type type;
    Qt::MouseButton button;
    int x;
    int y = kTrackY;
};

void send(QWidget *page, const Step &step)
{
    const Qt::MouseButtons held = step.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(step.button);
    const Qt::MouseButton button = step.type == QEvent::MouseMove ? Qt::NoButton : step.button;
    QMouseEvent event(step.type, QPointF(step.x, step.y), page->mapToGlobal(QPoint(step.x, step.y)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(page, &event);
}

Step press(int x, Qt::MouseButton button = Qt::LeftButton, int y = kTrackY)
{
    return {QEvent::MouseButtonPress, button, x, y};
}
Step move(int x, int y = kTrackY)
{
    return {QEvent::MouseMove, Qt::LeftButton, x, y};
}
Step release(int x)
{
    return {QEvent::MouseButtonRelease, Qt::LeftButton, x};
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestPageSecurityPanic : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageSecurityPanic> m_page;

private slots:
    void init()
    {
        m_page = std::make_unique<PageSecurityPanic>(QStringLiteral("Security Panic"), QStringLiteral("Security Panic"));
        m_page->resize(kPage);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("7"), QStringLiteral("0"));
    }

    void cleanup()
    {
        m_page.reset();
    }

    // The disc grows and fades over eleven steps.
    void pulse_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<int>("alpha");
        const int diameters[] = {85, 91, 98, 106, 116, 128, 142, 160, 182, 213, 256};
        for (int step = 0; step <= 10; ++step)
            QTest::addRow("step %d", step) << step << diameters[step] << 150 - 10 * step;
    }

    void pulse()
    {
        QFETCH(int, step);
        QFETCH(int, diameter);
        QFETCH(int, alpha);
        QCOMPARE(PageSecurityPanic::pulseOf(step).diameter, diameter);
        QCOMPARE(PageSecurityPanic::pulseOf(step).alpha, alpha);
    }

    // After step 10 the disc starts small again.
    void pulseWraps()
    {
        QList<int> steps;
        for (int i = 0; i < 12; ++i) {
            m_page->slotsDrawEllipse();
            steps << m_page->pulseStep();
        }
        const int first = steps.first();
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(steps.at(i), (first + i) % 11);
    }

    // The page stays built once left: hidden, its pulse must not keep waking the screen.
    void pulseOnlyWhileShown()
    {
        QVERIFY(m_page->isPulsing());
        const int before = m_page->pulseStep();
        QTRY_VERIFY(m_page->pulseStep() != before);
        m_page->hide();
        QVERIFY(!m_page->isPulsing());
        m_page->show();
        QVERIFY(m_page->isPulsing());
    }

    void slides_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("emitted");
        QTest::newRow("slid to the end") << QList<Step>{press(kKnobX), move(500), move(690), move(695), release(695)}
                                         << 1;
        QTest::newRow("exactly at the end") << QList<Step>{press(kKnobX), move(684), release(684)} << 1;
        QTest::newRow("released a pixel short") << QList<Step>{press(kKnobX), move(683), release(683)} << 0;
        QTest::newRow("press on the track beside the knob") << QList<Step>{press(500), move(690), release(690)} << 0;
        QTest::newRow("press on the knob's row outside the track")
            << QList<Step>{press(kKnobX, Qt::LeftButton, 530), move(690), release(690)} << 0;
        QTest::newRow("right button") << QList<Step>{press(kKnobX, Qt::RightButton), move(690), release(690)} << 0;
        // Past the track's end the knob stays at its last place inside, short of the end.
        QTest::newRow("past the end, last inside short")
            << QList<Step>{press(kKnobX), move(650), move(800), release(800)} << 0;
        QTest::newRow("out of the track and back")
            << QList<Step>{press(kKnobX), move(600, 520), move(690), release(690)} << 1;
        QTest::newRow("two slides") << QList<Step>{press(kKnobX), move(690), release(690), press(kKnobX), move(690),
                                                   release(690)}
                                    << 2;
    }

    void slides()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, emitted);
        QSignalSpy back(&g_broadcastSocket, &BroadcastSocket::signalsPageBack);
        for (const Step &step : steps) {
            // Each slide starts from a repaint, which puts the knob at rest.
            if (step.type == QEvent::MouseButtonPress)
                m_page->repaint();
            send(m_page.get(), step);
        }
        QCOMPARE(back.size(), emitted);
        for (const QList<QVariant> &arguments : back)
            QCOMPARE(arguments.at(0).toInt(), 7);
        QVERIFY(!m_page->isDragging());
    }

    // A listener that runs a dialog lets further moves in during the signal: still one signal.
    void oneSignalWhileAListenerWorks()
    {
        int emitted = 0;
        const QMetaObject::Connection c =
            connect(&g_broadcastSocket, &BroadcastSocket::signalsPageBack, this, [this, &emitted] {
                if (++emitted == 1) {
                    send(m_page.get(), move(695));
                    send(m_page.get(), release(695));
                }
            });
        m_page->repaint();
        send(m_page.get(), press(kKnobX));
        send(m_page.get(), move(690));
        disconnect(c);
        QCOMPARE(emitted, 1);
    }

    // The signal carries the room of the last entry; a room id that is not a number gives 0.
    void roomOfTheEntry()
    {
        QSignalSpy back(&g_broadcastSocket, &BroadcastSocket::signalsPageBack);
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("x"), QStringLiteral("0"));
        m_page->repaint();
        send(m_page.get(), press(kKnobX));
        send(m_page.get(), move(690));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().at(0).toInt(), 0);
    }
};

QTEST_MAIN(TestPageSecurityPanic)
#include "tst_pagesecuritypanic.moc"
