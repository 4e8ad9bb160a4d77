#include "tests/material/materialtest.h"
#include "tiles/lighting_climate/colorpickerctrl.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A 200 x 200 wheel: centre (99, 99), ring radius 80 (inner 64), disc radius 40.
struct Wheel
{
    Wheel() { picker.resize(200, 200); }
    ColorPickerCtrl picker;
};

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void ringColours_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("right") << 0.0 << QColor(255, 0, 0);
        QTest::newRow("up right") << -60.0 << QColor(255, 255, 0);
        QTest::newRow("up") << -90.0 << QColor(128, 255, 0);
        QTest::newRow("up left") << -120.0 << QColor(0, 255, 0);
        QTest::newRow("left") << 180.0 << QColor(0, 255, 255);
        QTest::newRow("left, from below") << -180.0 << QColor(0, 255, 255);
        QTest::newRow("down left") << 120.0 << QColor(0, 0, 255);
        QTest::newRow("down") << 90.0 << QColor(128, 0, 255);
        QTest::newRow("down right") << 60.0 << QColor(255, 0, 255);
    }

    // The hue at each marker angle, going round the way the ring is drawn.
    void ringColours()
    {
        QFETCH(double, angle);
        QFETCH(QColor, colour);
        QCOMPARE(ColorPickerCtrl::ringColorAt(angle), colour);
    }

    // The colour the wheel reports is the one it paints at that place, all the way round.
    void reportedColourIsPainted()
    {
        Wheel wheel;
        const QImage image = renderWidget(&wheel.picker);
        const QPointF centre = wheel.picker.outerSquare().center();
        for (int angle = -150; angle <= 180; angle += 30) {
            const double a = qDegreesToRadians(double(angle));
            const QPoint at = (centre + QPointF(std::cos(a), std::sin(a)) * 72).toPoint();
            const QColor painted = image.pixelColor(at);
            QVERIFY2(sameColor(painted, ColorPickerCtrl::ringColorAt(angle), 4),
                     qPrintable(QStringLiteral("angle %1: painted %2").arg(angle).arg(painted.name())));
        }
        // Under the marker, and in the disc once painted, the marker's colour.
        QVERIFY(sameColor(image.pixelColor(wheel.picker.markerCenter().toPoint()), Qt::red, 4));
        QCOMPARE(wheel.picker.color(), QColor(Qt::red));
        QCOMPARE(image.pixelColor(99, 99), QColor(Qt::red));
    }

    void pressTargets_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("changed");
        QTest::addColumn<double>("angle");
        QTest::newRow("centre disc") << QPoint(99, 99) << 1 << 0 << 0.0;
        QTest::newRow("edge of the disc square") << QPoint(130, 130) << 1 << 0 << 0.0;
        QTest::newRow("ring, top") << QPoint(99, 27) << 0 << 1 << -90.0;
        QTest::newRow("ring, left") << QPoint(27, 99) << 0 << 1 << 180.0;
        QTest::newRow("outer square corner beyond the circle") << QPoint(21, 21) << 0 << 1 << -135.0;
        // Inside the inner square, yet on the drawn ring.
        QTest::newRow("ring, diagonal") << QPoint(99 + 51, 99 + 51) << 0 << 1 << 45.0;
        QTest::newRow("ring, up left") << QPoint(99 - 36, 99 - 62) << 0 << 1 << -120.14;
        QTest::newRow("between disc and ring") << QPoint(150, 99) << 0 << 0 << 0.0;
        QTest::newRow("outside the wheel") << QPoint(190, 99) << 0 << 0 << 0.0;
    }

    // The disc confirms; the ring, by its bounding squares, moves the marker; elsewhere nothing happens.
    void pressTargets()
    {
        QFETCH(QPoint, at);
        QFETCH(int, selected);
        QFETCH(int, changed);
        QFETCH(double, angle);
        Wheel wheel;
        QSignalSpy selections(&wheel.picker, &ColorPickerCtrl::colorSelected);
        QSignalSpy changes(&wheel.picker, &ColorPickerCtrl::colorChanged);
        QTest::mousePress(&wheel.picker, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selections.count(), selected);
        QCOMPARE(changes.count(), changed);
        QVERIFY2(qAbs(wheel.picker.markerAngle() - angle) < 0.01, qPrintable(QString::number(wheel.picker.markerAngle())));
        QCOMPARE(wheel.picker.isPressed(), changed > 0);
        if (changed) {
            // Already the colour at the new place, not the one the marker left.
            QCOMPARE(changes.at(0).at(0).value<QColor>(), ColorPickerCtrl::ringColorAt(wheel.picker.markerAngle()));
        }
    }

    // Only the left button takes the marker or confirms.
    void otherButtonsIgnored()
    {
        Wheel wheel;
        QSignalSpy selections(&wheel.picker, &ColorPickerCtrl::colorSelected);
        QSignalSpy changes(&wheel.picker, &ColorPickerCtrl::colorChanged);
        QTest::mousePress(&wheel.picker, Qt::RightButton, Qt::NoModifier, QPoint(99, 27));
        QTest::mouseRelease(&wheel.picker, Qt::RightButton, Qt::NoModifier, QPoint(99, 27));
        QTest::mousePress(&wheel.picker, Qt::RightButton, Qt::NoModifier, QPoint(99, 99));
        QCOMPARE(selections.count(), 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(wheel.picker.markerAngle(), 0.0);
    }

    // While dragging, outside colours cannot move the wheel; after the release they hold the disc until the next drag.
    void dragAndOutsideColours()
    {
        Wheel wheel;
        wheel.picker.setColor(QColor(10, 20, 30));
        renderWidget(&wheel.picker);
        QCOMPARE(wheel.picker.color(), QColor(10, 20, 30));

        QSignalSpy changes(&wheel.picker, &ColorPickerCtrl::colorChanged);
        QTest::mousePress(&wheel.picker, Qt::LeftButton, Qt::NoModifier, QPoint(99, 27));
        QMouseEvent move(QEvent::MouseMove, QPointF(27, 99), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel.picker, &move);
        QCOMPARE(wheel.picker.markerAngle(), 180.0);
        wheel.picker.setColor(Qt::blue);
        QCOMPARE(wheel.picker.color(), QColor(0, 255, 255));
        // A move off the ring leaves the marker where it was.
        QMouseEvent away(QEvent::MouseMove, QPointF(99, 99), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel.picker, &away);
        QCOMPARE(wheel.picker.markerAngle(), 180.0);
        QTest::mouseRelease(&wheel.picker, Qt::LeftButton, Qt::NoModifier, QPoint(99, 99));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(changes.last().at(0).value<QColor>(), QColor(0, 255, 255));
        QVERIFY(!wheel.picker.isPressed());

        wheel.picker.setColor(Qt::blue);
        const QImage image = renderWidget(&wheel.picker);
        QCOMPARE(wheel.picker.color(), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(99, 99), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
