#include "material/qtmaterialslider.h"
#include "material/qtmaterialsliderstatemachine.h"
#include "material/qtmaterialsliderthumb.h"
#include "material/qtmaterialslidertrack.h"
#include "materialtest.h"
#include "tests/support/timerbounds.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QState>
#include <QStyle>
#include <QtTest>

Q_DECLARE_METATYPE(Qt::Orientation)

namespace {

const QColor kBackground("#263440");
const QColor kTrack("#b26a00");
const QColor kBlue("#2196f3");

// A dark window holding one slider at the top left.
struct Fixture
{
    QWidget window;
    QtMaterialSlider* slider;
    bool active = false;

    explicit Fixture(int width = 160, bool show = true)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kBackground);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(width + 40, 120);
        slider = new QtMaterialSlider(&window);
        slider->setGeometry(0, 20, width, 34);
        if (show) {
            window.show();
            active = QTest::qWaitForWindowActive(&window);
            // Activation hands the focus to the slider; park it on the window.
            window.setFocus();
            finishAnimations(&window);
        }
    }

    QtMaterialSliderThumb* thumb() const { return window.findChild<QtMaterialSliderThumb*>(); }
    QtMaterialSliderStateMachine* machine() const { return slider->findChild<QtMaterialSliderStateMachine*>(); }
    bool inState(QAbstractState* state) const { return machine()->configuration().contains(state); }
    QImage image() { return renderWidget(&window); }
};

} // namespace

class TestMaterialSlider : public QObject
{
    Q_OBJECT

private slots:
    // A new slider: range 0..99, page step 1, a hollow 11-pixel ring in the track colour.
    void newSlider()
    {
        Fixture f;
        QCOMPARE(f.slider->minimum(), 0);
        QCOMPARE(f.slider->maximum(), 99);
        QCOMPARE(f.slider->pageStep(), 1);
        QCOMPARE(f.slider->focusPolicy(), Qt::StrongFocus);
        QVERIFY(f.inState(f.machine()->inactiveState()));
        QVERIFY(f.inState(f.machine()->atMinimumState()));
        QtMaterialSliderThumb* thumb = f.thumb();
        QCOMPARE(thumb->diameter(), 11.0);
        QCOMPARE(thumb->borderWidth(), 2.0);
        QCOMPARE(thumb->borderColor(), kTrack);
        QCOMPARE(thumb->fillColor(), kBackground);
        QCOMPARE(thumb->offset(), 0);

        // The track is all in the pale (inactive) track colour; the ring's middle is the background.
        const QImage image = f.image();
        const int y = 20 + 17 - 1;
        QVERIFY2(sameColor(image.pixelColor(100, y), kTrack.lighter(130), 3), describe(image.pixelColor(100, y)));
        QCOMPARE(image.pixelColor(30, 20 + 17), kBackground);
        QVERIFY2(sameColor(image.pixelColor(30, 20 + 17 - 5), kTrack, 60), describe(image.pixelColor(30, 32)));
    }

    // A value set as the slider is built, before its machine runs, fills the thumb all the same.
    void valueSetWhenBuilt()
    {
        Fixture f(160, false);
        auto* slider = new QtMaterialSlider(&f.window);
        slider->setValue(10);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        auto* machine = slider->findChild<QtMaterialSliderStateMachine*>();
        QTRY_VERIFY(machine->configuration().contains(machine->aboveMinimumState()));
    }

    // Off the minimum the thumb fills in the thumb colour; back at the minimum it is hollow again.
    void minimumTransitions()
    {
        Fixture f;
        f.slider->setValue(10);
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->aboveMinimumState()));
        finishAnimations(f.machine());
        QCOMPARE(f.thumb()->fillColor(), kBlue);
        QCOMPARE(f.thumb()->borderWidth(), 0.0);
        QCOMPARE(f.thumb()->haloColor(), kBlue);

        f.slider->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->atMinimumState()));
        finishAnimations(f.machine());
        QCOMPARE(f.thumb()->fillColor(), kBackground);
        QCOMPARE(f.thumb()->borderWidth(), 2.0);
    }

    // A slider in a tile that only inherits the page's colour fills its hollow
    // thumb from the tile's own palette, as the pages have always shown it.
    void hollowIgnoresInheritedColour()
    {
        QWidget page;
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, kBackground);
        page.setPalette(palette);
        auto* tile = new QWidget(&page);
        auto* slider = new QtMaterialSlider(tile);
        QCOMPARE(tile->palette().color(QPalette::Window), kBackground);
        QCOMPARE(slider->findChild<QtMaterialSliderThumb*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
        QtMaterialSliderThumb* thumb = page.findChild<QtMaterialSliderThumb*>();
        QCoreApplication::processEvents();
        QCOMPARE(thumb->fillColor(), QApplication::palette(tile).color(QPalette::Window));

        // A colour the tile sets itself is the tile's own.
        palette.setColor(QPalette::Window, kBlue);
        tile->setPalette(palette);
        auto* second = new QtMaterialSlider(tile);
        QCoreApplication::processEvents();
        QtMaterialSliderThumb* secondThumb = nullptr;
        for (QtMaterialSliderThumb* each : page.findChildren<QtMaterialSliderThumb*>())
            if (each != thumb)
                secondThumb = each;
        QVERIFY(second && secondThumb);
        QCOMPARE(secondThumb->fillColor(), kBlue);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << int(Qt::Key_Right) << 11;
        QTest::newRow("up") << int(Qt::Key_Up) << 11;
        QTest::newRow("left") << int(Qt::Key_Left) << 9;
        QTest::newRow("page up steps by 1") << int(Qt::Key_PageUp) << 11;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 99;
    }
    // Keys move the value as a plain slider does, by single and page steps of 1.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        Fixture f;
        f.slider->setValue(10);
        f.slider->setFocus();
        QTest::keyClick(f.slider, Qt::Key(key));
        QCOMPARE(f.slider->value(), expected);
    }

    // A press beside the thumb steps once at once, then repeats towards the press point and stops there.
    void pageStepping()
    {
        // When each step came, on one clock: a loaded machine may take a step late, never early.
        QElapsedTimer clock;
        QList<qint64> steps;
        Fixture f;   // 160 wide: span 100 for 0..99
        connect(f.slider, &QAbstractSlider::valueChanged, this, [&]() { steps << clock.nsecsElapsed(); });
        clock.start();
        QTest::mousePress(f.slider, Qt::LeftButton, {}, QPoint(80, 17));
        QCOMPARE(f.slider->value(), 1);
        QTRY_COMPARE(f.slider->value(), 50);
        // The repeat waits 400 ms after the first step, as a coarse timer does (379 ms was seen).
        const qint64 waited = steps.at(1) - steps.at(0);
        QVERIFY2(waited >= minimumPeriodNs(400), qPrintable(QString::number(waited)));
        QTest::qWait(50);
        QCOMPARE(f.slider->value(), 50);
        QCOMPARE(steps.size(), 50);
        QTest::mouseRelease(f.slider, Qt::LeftButton, {}, QPoint(80, 17));
        QVERIFY(!f.slider->isSliderDown());
    }

    // Without page step mode a press jumps to the pointer and starts a drag.
    void jumpToPress()
    {
        Fixture f;
        f.slider->setPageStepMode(false);
        QTest::mousePress(f.slider, Qt::LeftButton, {}, QPoint(130, 17));
        QCOMPARE(f.slider->value(), 99);
        QVERIFY(f.slider->isSliderDown());
        QCOMPARE(f.thumb()->haloSize(), 0.0);
        QTest::mouseRelease(f.slider, Qt::LeftButton, {}, QPoint(130, 17));
        QVERIFY(!f.slider->isSliderDown());
    }

    // Dragging the thumb: 17 pixels within 70 ms and no halo; released, 11 pixels and the halo back.
    void drag()
    {
        Fixture f;
        QTest::mousePress(f.slider, Qt::LeftButton, {}, QPoint(30, 17));
        QVERIFY(f.slider->isSliderDown());
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->slidingState()));
        QPropertyAnimation* grow = nullptr;
        for (QPropertyAnimation* animation : f.machine()->findChildren<QPropertyAnimation*>())
            if (animation->propertyName() == "diameter" && animation->state() == QAbstractAnimation::Running)
                grow = animation;
        QVERIFY(grow);
        QCOMPARE(grow->duration(), 70);
        finishAnimations(f.machine());
        QCOMPARE(f.thumb()->diameter(), 17.0);
        QCOMPARE(f.thumb()->haloSize(), 0.0);

        QMouseEvent move(QEvent::MouseMove, QPoint(80, 17), f.slider->mapToGlobal(QPoint(80, 17)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.slider, &move);
        QCOMPARE(f.slider->value(), 50);
        QCOMPARE(f.thumb()->offset(), QStyle::sliderPositionFromValue(0, 99, 50, 100));

        QTest::mouseRelease(f.slider, Qt::LeftButton, {}, QPoint(80, 17));
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->focusedState()));
        QVERIFY(f.inState(f.machine()->haloWideState()));
        finishAnimations(f.machine());
        QCOMPARE(f.thumb()->diameter(), 11.0);
    }

    // The pointer over the track starts the halo only while the slider has no focus.
    void hoverHalo()
    {
        Fixture f;
        auto moveTo = [&](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, p, f.slider->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.slider, &move);
            QCoreApplication::processEvents();
        };
        moveTo(QPoint(100, 3));
        QVERIFY(f.inState(f.machine()->inactiveState()));
        moveTo(QPoint(100, 17));
        QVERIFY(f.inState(f.machine()->focusedState()));
        // The halo breathes between 35 and 28 in 1000 ms swings.
        finishAnimations(f.machine());
        QVERIFY(f.inState(f.machine()->haloWideState()) || f.inState(f.machine()->haloNarrowState()));
        moveTo(QPoint(100, 3));
        QVERIFY(f.inState(f.machine()->inactiveState()));
        finishAnimations(f.machine());
        QCOMPARE(f.thumb()->haloSize(), 0.0);
    }

    void sizeHints_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSizePolicy::Policy>("horizontal");
        QTest::addColumn<QSizePolicy::Policy>("vertical");
        QTest::newRow("horizontal") << Qt::Horizontal << QSize(130, 34) << QSizePolicy::Expanding << QSizePolicy::Fixed;
        QTest::newRow("vertical") << Qt::Vertical << QSize(34, 130) << QSizePolicy::Fixed << QSizePolicy::Expanding;
    }
    // Expanding along, fixed across, swapped with the orientation.
    void sizeHints()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QSize, minimum);
        QFETCH(QSizePolicy::Policy, horizontal);
        QFETCH(QSizePolicy::Policy, vertical);
        QtMaterialSlider slider;
        slider.setOrientation(orientation);
        QCOMPARE(slider.minimumSizeHint(), minimum);
        QCOMPARE(slider.sizePolicy().horizontalPolicy(), horizontal);
        QCOMPARE(slider.sizePolicy().verticalPolicy(), vertical);
    }

    // Disabled: a 7-pixel thumb with a 6-pixel gap in the track on each side.
    void disabledGaps()
    {
        Fixture f(260);
        f.slider->setRange(0, 100);
        f.slider->setValue(50);
        f.slider->setEnabled(false);
        const QImage image = f.image();
        const int y = 20 + 16;
        QVERIFY(image.pixelColor(120, y) != kBackground);
        QCOMPARE(image.pixelColor(125, y), kBackground);
        QCOMPARE(image.pixelColor(135, y), kBackground);
        QVERIFY(image.pixelColor(140, y) != kBackground);
        QVERIFY(image.pixelColor(130, y) != kBackground);
        QCOMPARE(image.pixelColor(130, y - 5), kBackground);
    }

    // Inverted appearance puts the thumb-coloured part on the other side of the thumb.
    void inverted()
    {
        Fixture f(260);
        f.slider->setRange(0, 100);
        f.slider->setValue(20);
        f.slider->setInvertedAppearance(true);
        QCOMPARE(f.thumb()->offset(), 160);
        finishAnimations(f.machine());
        const QImage image = f.image();
        QCOMPARE(image.pixelColor(215, 36), kBlue);
        QVERIFY2(sameColor(image.pixelColor(100, 36), kTrack.lighter(130), 3), describe(image.pixelColor(100, 36)));
    }

    // A slider laid out after its value was set still shows the thumb at that value.
    void resizeMovesThumb()
    {
        Fixture f(160);
        f.slider->setValue(50);
        f.slider->resize(260, 34);
        QCOMPARE(f.thumb()->offset(), QStyle::sliderPositionFromValue(0, 99, 50, 200));
    }

    // A hidden slider leaves no thumb or track behind; re-parented, they follow it.
    void visibilityAndParent()
    {
        Fixture f;
        f.slider->hide();
        QVERIFY(!f.thumb()->isVisible());
        f.slider->show();
        QVERIFY(f.thumb()->isVisible());

        QWidget other;
        other.resize(300, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QtMaterialSliderThumb* thumb = f.thumb();
        f.slider->setParent(&other);
        f.slider->show();
        QCOMPARE(thumb->parentWidget(), &other);
        QVERIFY(thumb->isVisible());
        QCOMPARE(thumb->geometry(), other.rect());
        QCOMPARE(other.findChild<QtMaterialSliderTrack*>()->parentWidget(), &other);
    }
};

QTEST_MAIN(TestMaterialSlider)
#include "tst_materialslider.moc"
