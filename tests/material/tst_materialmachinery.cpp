/*
 * Checks the parts that the material widgets build on: overlays that track a parent, ripples that
 * animate and then disappear, and state machines driven by numbered events. The ripple tests set
 * the animation time by hand instead of waiting, so intermediate values can be checked without a
 * clock. The state machine tests depend on when the event loop runs: a machine's start and the
 * events posted to it take effect in later processing, so each processEvents() call marks a point
 * that the checks rely on. The last test applies this to whole widgets, whose constructors must
 * not let other pending events run.
 */
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialdialog.h"
#include "material/qtmaterialdrawer.h"
#include "material/qtmaterialoverlaywidget.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialslider.h"
#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialswitch.h"
#include "material/qtmaterialtextfield.h"
#include "material/qtmaterialstatetransition.h"
#include "material/qtmaterialstatetransitionevent.h"
#include "materialtest.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QState>
#include <QStateMachine>
#include <QtTest>

// No state is kept between slots: each one builds its own widgets, ripples or machines, so any of
// them can be run alone.
class TestMaterialMachinery : public QObject
{
    Q_OBJECT

private slots:
    // An overlay keeps covering its parent, and follows it to a new parent.
    void overlayFollowsParent()
    {
        QWidget first;
        first.resize(200, 100);
        QWidget second;
        second.resize(50, 60);

        // Created without a parent so that the first setParent() is itself under test. The second
        // window owns it in the end and deletes it.
        auto* overlay = new QtMaterialOverlayWidget;

        overlay->setParent(&first);
        QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 100));
        // The window is still hidden, and Qt holds back the resize event of a hidden widget until
        // it is shown. The new size is therefore compared only after show().
        first.resize(300, 120);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(overlay->geometry(), QRect(0, 0, 300, 120));

        overlay->setParent(&second);
        QCOMPARE(overlay->geometry(), QRect(0, 0, 50, 60));
        // The old parent no longer drives it.
        first.resize(400, 400);
        // Lets anything still queued from the first window's resize arrive, so that a leftover
        // link to the old parent would show up in the next comparison.
        QCoreApplication::processEvents();
        QCOMPARE(overlay->geometry(), QRect(0, 0, 50, 60));
        second.resize(70, 80);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(overlay->geometry(), QRect(0, 0, 70, 80));
    }

    // The ripple overlay must never take the mouse from the widget below.
    void rippleOverlayIsTransparentForMouse()
    {
        QWidget parent;
        // Declared after its parent, so it is destroyed first and leaves the parent's child list;
        // in the opposite order the parent would try to delete a stack object.
        QtMaterialRippleOverlay overlay(&parent);
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(overlay.testAttribute(Qt::WA_NoSystemBackground));
    }

    // The default ripple: black, 0 to 300 and 0.5 to 0 over 800 ms, ease-out.
    void rippleDefaults()
    {
        QtMaterialRipple ripple(QPoint(5, 6));
        QCOMPARE(ripple.center(), QPoint(5, 6));
        QCOMPARE(ripple.brush().color(), QColor(Qt::black));
        QCOMPARE(ripple.brush().style(), Qt::SolidPattern);
        for (QPropertyAnimation* animation : {ripple.radiusAnimation(), ripple.opacityAnimation()}) {
            QCOMPARE(animation->duration(), 800);
            QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutQuad);
            QCOMPARE(animation->targetObject(), &ripple);
        }
        QCOMPARE(ripple.radiusAnimation()->startValue().toReal(), 0.0);
        QCOMPARE(ripple.radiusAnimation()->endValue().toReal(), 300.0);
        QCOMPARE(ripple.opacityAnimation()->startValue().toReal(), 0.5);
        QCOMPARE(ripple.opacityAnimation()->endValue().toReal(), 0.0);
    }

    // A ripple runs, then the overlay removes and deletes it.
    void rippleLifecycle()
    {
        QWidget parent;
        parent.resize(100, 100);
        auto* overlay = new QtMaterialRippleOverlay(&parent);
        overlay->addRipple(QPoint(50, 50), 40);
        overlay->addRipple(QPoint(10, 10), 20);
        QCOMPARE(overlay->ripples().size(), 2);
        // A QPointer turns null when its object is destroyed, which is how the test later sees the
        // deletion without touching freed memory.
        QPointer<QtMaterialRipple> first = overlay->ripples().at(0);
        QCOMPARE(first->overlay(), overlay);
        QCOMPARE(first->state(), QAbstractAnimation::Running);

        // Halfway through 800 ms, ease-out has covered 0.5 * (2 - 0.5) = 0.75 of the way: the
        // radius is about 30 of 40 and the opacity about 0.125, down from 0.5. Linear easing would
        // give a radius of 20, which the strict lower bound rejects.
        first->setCurrentTime(400);
        QVERIFY(first->radius() > 20 && first->radius() < 40);
        QVERIFY(first->opacity() > 0 && first->opacity() < 0.5);

        // Jumping to the full duration ends the animation. The ripple must be gone when this call
        // returns, as no events are processed before the check.
        first->setCurrentTime(800);
        QVERIFY(!first);
        QCOMPARE(overlay->ripples().size(), 1);

        // Removing a ripple that is not in the list is harmless.
        QtMaterialRipple stranger(QPoint(0, 0));
        // The stranger lives on the stack, so this call must neither delete it nor drop the ripple
        // that is still listed.
        overlay->removeRipple(&stranger);
        QCOMPARE(overlay->ripples().size(), 1);
    }

    // Two ripples paint together, the newer over the older.
    void ripplesPaintInOrder()
    {
        QWidget parent;
        parent.resize(40, 40);
        auto* overlay = new QtMaterialRippleOverlay(&parent);
        overlay->resize(40, 40);
        auto* older = new QtMaterialRipple(QPoint(20, 20));
        older->setColor(Qt::red);
        auto* newer = new QtMaterialRipple(QPoint(20, 20));
        newer->setColor(Qt::blue);
        overlay->addRipple(older);
        overlay->addRipple(newer);
        // addRipple() sets a ripple running, so each is paused first, or its animations could
        // overwrite the radius and opacity set here. Equal circles at full opacity make the centre
        // show only the top one. Pixel (2, 2) is about 25 from the centre, beyond the radius of
        // 15.
        for (QtMaterialRipple* ripple : {older, newer}) {
            ripple->pause();
            ripple->setRadius(15);
            ripple->setOpacity(1);
        }
        const QImage image = renderWidget(overlay);
        QVERIFY2(sameColor(image.pixelColor(20, 20), QColor(Qt::blue)), describe(image.pixelColor(20, 20)));
        QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
    }

    // Ripples still running when their overlay dies are stopped and freed.
    void overlayDeathFreesRipples()
    {
        auto* parent = new QWidget;
        auto* overlay = new QtMaterialRippleOverlay(parent);
        auto* ripple = new QtMaterialRipple(QPoint(1, 1));
        QPointer<QtMaterialRipple> guard(ripple);
        overlay->addRipple(ripple);
        delete parent;
        // Deleting the parent takes the overlay with it, but the ripple outlives both for a
        // moment: it is already stopped and only scheduled for deletion.
        QVERIFY(guard);
        QCOMPARE(guard->state(), QAbstractAnimation::Stopped);
        // Deferred deletes wait for an event loop, and none is running in a test slot, so they are
        // flushed explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    void transitionMatches_data()
    {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("fires");
        // The type is spelled out as a number instead of taken from the event class. If the class
        // used another value, this row would post a plain event and fail.
        QTest::newRow("own number") << int(QEvent::User + 1) << 16 << true;
        QTest::newRow("other number") << int(QEvent::User + 1) << 5 << false;
        QTest::newRow("other type") << int(QEvent::User + 2) << 16 << false;
    }
    // A numbered transition fires only on its own number of the transition event type.
    void transitionMatches()
    {
        QFETCH(int, eventType);
        QFETCH(int, number);
        QFETCH(bool, fires);

        QStateMachine machine;
        auto* from = new QState(&machine);
        auto* to = new QState(&machine);
        auto* transition = new QtMaterialStateTransition(16);
        transition->setTargetState(to);
        from->addTransition(transition);
        machine.setInitialState(from);
        machine.start();
        // start() is asynchronous; the machine has to enter its initial state before the event is
        // posted, or the result would depend on startup timing and not on matching.
        QCoreApplication::processEvents();

        if (eventType == QtMaterialStateTransitionEvent::Type) {
            // The event is allocated on the heap because postEvent() hands its ownership to the
            // machine.
            machine.postEvent(new QtMaterialStateTransitionEvent(number));
        } else {
            machine.postEvent(new QEvent(QEvent::Type(eventType)));
        }
        QCoreApplication::processEvents();
        QCOMPARE(machine.configuration().contains(to), fires);
    }

    // A machine drops what is posted while it starts: a widget told something
    // right after its construction (a message, a value) would not show it.
    void postBeforeStart()
    {
        QStateMachine machine;
        auto* first = new QState(&machine);
        auto* second = new QState(&machine);
        auto* third = new QState(&machine);
        // Builds the chain first to second on 16 and second to third on 17. Reaching the third
        // state needs both events, in that order, since 17 matches nothing while the machine is in
        // the first state.
        for (auto step : {std::make_pair(first, second), std::make_pair(second, third)}) {
            auto* transition = new QtMaterialStateTransition(step.first == first ? 16 : 17);
            transition->setTargetState(step.second);
            step.first->addTransition(transition);
        }
        machine.setInitialState(first);
        machine.start();
        // Both posts come before any event processing, so the machine has been told to start but
        // has not yet entered a state.
        QtMaterialStateTransitionEvent::post(&machine, 16);
        QtMaterialStateTransitionEvent::post(&machine, 17);
        QCoreApplication::processEvents();
        QVERIFY(machine.configuration().contains(third));
    }

    void constructorsRunNoEvents_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("runningAtOnce");  // in its initial states when the constructor returns
        for (const char* kind : {"snackbar", "check box", "radio button", "slider"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        for (const char* kind : {"drawer", "text field", "dialog", "switch"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << true;
    }
    // A constructor that ran the event loop handled a waiting click in the middle
    // of building a page (the page was built twice, or a handler deleted what was
    // being built); the machine starts later, or only its own start is delivered.
    void constructorsRunNoEvents()
    {
        QFETCH(QString, kind);
        QFETCH(bool, runningAtOnce);
        QWidget parent;
        bool waitingRan = false;
        // Stands in for the waiting click: the queued call runs only when something dispatches the
        // parent's pending events, so the flag reveals a constructor that does so.
        QMetaObject::invokeMethod(&parent, [&waitingRan]() { waitingRan = true; }, Qt::QueuedConnection);

        QWidget* widget = nullptr;
        // The final branch takes any name not listed, so a new row needs a branch of its own, or
        // it would test the switch again.
        if (kind == QLatin1String("snackbar"))
            widget = new QtMaterialSnackbar(&parent);
        else if (kind == QLatin1String("check box"))
            widget = new QtMaterialCheckBox(&parent);
        else if (kind == QLatin1String("radio button"))
            widget = new QtMaterialRadioButton(&parent);
        else if (kind == QLatin1String("slider"))
            widget = new QtMaterialSlider(&parent);
        else if (kind == QLatin1String("drawer"))
            widget = new QtMaterialDrawer(&parent);
        else if (kind == QLatin1String("text field"))
            widget = new QtMaterialTextField(&parent);
        else if (kind == QLatin1String("dialog"))
            widget = new QtMaterialDialog(&parent);
        else
            widget = new QtMaterialSwitch(&parent);
        QVERIFY(!waitingRan);
        // Rows with false are not required to be stopped here; they only have to be running after
        // the events below are processed.
        if (runningAtOnce) {
            // Direct children only, so the machine found is the widget's own and not one inside a
            // nested child widget.
            auto* machine = widget->findChild<QStateMachine*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(machine);
            QVERIFY(machine->isRunning());
            // A running flag alone does not prove that a state has been entered; a non-empty
            // configuration does.
            QVERIFY(!machine->configuration().isEmpty());
        }

        // Delivers the queued call and also the delayed starts, after which every kind must have a
        // running machine.
        QCoreApplication::processEvents();
        QVERIFY(waitingRan);
        auto* machine = widget->findChild<QStateMachine*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(machine);
        QVERIFY(machine->isRunning());
    }
};

QTEST_MAIN(TestMaterialMachinery)
#include "tst_materialmachinery.moc"
