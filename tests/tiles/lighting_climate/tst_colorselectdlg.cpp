/*
 * Checks how a light's stored levels travel through the colour dialog: from the LightRecord to the
 * sliders and the wheel, and back into dialog.light when the centre disc is pressed. Two scales
 * are involved, as type 2 keeps 0 to 100 per channel but shows 0 to 255, while type 6 shows its
 * levels as they are, in another order. Most tests run the dialog modally and act from a callback,
 * which has to wait until a timer has filled the sliders. Others call initDlgCtrl() or
 * colorSelected() directly, without an event loop.
 */
#include "frame/sliderctrl.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialiconbutton.h"
#include "tests/support/modaldialog.h"
#include "tiles/lighting_climate/colorpickerctrl.h"
#include "tiles/lighting_climate/colorselectdlg.h"
#include "tiles/lighting_climate/lightcolor.h"

#include <QtTest>

#include <cstring>

Q_DECLARE_METATYPE(QList<int>)

namespace {

// Builds a light with four levels; value(i) gives 0 for any level the list lacks. A fourth channel
// of 0 means the light has no white, and the dialog then shows no fourth row, though the fourth
// level may still hold a number.
LightRecord colourLight(int type, const QList<int> &levels, bool white)
{
    LightRecord light;
    light.light_type = type;
    for (int i = 0; i < 4; ++i) {
        light.brightness[i] = levels.value(i);
        light.subnet_id[i] = 1;
        light.device_id[i] = 10 + i;
        light.channel[i] = i + 1;
    }
    if (!white)
        light.channel[3] = 0;
    std::strcpy(light.light_remark, "Kitchen strip");
    return light;
}

QList<int> levelsOf(const LightRecord &light)
{
    return {light.brightness[0], light.brightness[1], light.brightness[2], light.brightness[3]};
}

// Values in row order, empty for a dimmer. For type 6 this is not the order of the levels:
// brightness[0] is shown in the third row, so levels 100, 80, 240 read 80, 240, 100 here.
QList<int> slidersOf(ColorSelectDlg *dialog)
{
    QList<int> values;
    for (SliderCtrl *slider : dialog->sliders())
        values << slider->value();
    return values;
}

// A point on the ring at 0.9 of the outer radius. The ring runs from 0.8 to 1.0 of it, so this is
// its middle and rounding to whole pixels cannot leave the ring. Angles grow clockwise, as y
// points down: 90 is the bottom.
QPoint ringPoint(ColorPickerCtrl *picker, double degrees)
{
    const QRectF outer = picker->outerSquare();
    const double a = qDegreesToRadians(degrees);
    return (outer.center() + QPointF(std::cos(a), std::sin(a)) * outer.width() / 2 * 0.9).toPoint();
}

// Runs the dialog: waits for the sliders to be filled, does `act`, then presses the centre disc.
int runAndConfirm(ColorSelectDlg &dialog, std::function<void(ColorSelectDlg *)> act)
{
    // Set up before exec(), which does not return until the dialog is closed. The callback presses
    // the disc itself, so `act` must leave the dialog open.
    whenModal<ColorSelectDlg>([act](ColorSelectDlg *shown) {
        QTest::qWait(150);
        // The sliders are filled 100 ms after construction; a loaded machine can end the wait
        // above without one more pass of the event loop, where that due timer fires.
        QCoreApplication::processEvents();
        act(shown);
        ColorPickerCtrl *picker = shown->picker();
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->discSquare().center().toPoint());
    });
    return dialog.exec();
}

} // namespace

class TestColorSelectDlg : public QObject
{
    Q_OBJECT

private slots:
    void unchangedRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<bool>("white");
        QTest::addColumn<QList<int>>("sliders");
        QTest::addColumn<QColor>("wheel"); // invalid: not looked at
        // Multiples of 20 convert exactly (20 becomes 51), others lose a fraction: 50 gives 127.5,
        // shown as 127. Cutting 127 * 100 / 255 = 49.8 back would store 49, yet 50 must come out.
        // The 77 has no row and must survive too.
        QTest::newRow("multi-channel, levels that are no multiple of 20")
            << 2 << QList<int>{100, 0, 50, 77} << false << QList<int>{255, 0, 127} << QColor(255, 0, 127);
        // White is not converted: its level 30 shows as 30, while 33 in the first channel shows as
        // 84.
        QTest::newRow("multi-channel with white")
            << 2 << QList<int>{33, 67, 99, 30} << true << QList<int>{84, 170, 252, 30} << QColor(84, 170, 252);
        // Hue and saturation run to 240 and brightness to 100, so hue 80 is a third of the circle,
        // which is green.
        QTest::newRow("colour light, full green")
            << 6 << QList<int>{100, 80, 240, 0} << false << QList<int>{80, 240, 100} << QColor(0, 255, 0);
        QTest::newRow("colour light, dimmed")
            << 6 << QList<int>{35, 200, 120, 0} << false << QList<int>{200, 120, 35} << hsbColor(200, 120, 35);
        QTest::newRow("dimmer has no rows") << 1 << QList<int>{40, 0, 0, 0} << false << QList<int>{} << QColor();
    }

    // Opening fills the rows from the light; accepting without a change gives back exactly the levels it opened with.
    void unchangedRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, levels);
        QFETCH(bool, white);
        QFETCH(QList<int>, sliders);
        QFETCH(QColor, wheel);
        ColorSelectDlg dialog(colourLight(type, levels, white));
        QVERIFY(dialog.isFullScreen());
        QVERIFY(dialog.minimumSize() == QSize(800, 600));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Color Select"));
        QList<int> shown;
        QColor shownColour;
        QStringList labels;
        // Sliders, wheel and labels are read while the dialog is still open; the captured locals
        // outlive the callback because exec() returns first.
        const int result = runAndConfirm(dialog, [&](ColorSelectDlg *d) {
            shown = slidersOf(d);
            shownColour = d->picker()->color();
            for (QtMaterialLabel *label : d->valueLabels())
                labels << label->text();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, sliders);
        if (wheel.isValid())
            QCOMPARE(shownColour, wheel);
        QStringList expectedLabels;
        for (int value : sliders)
            expectedLabels << QString::number(value);
        QCOMPARE(labels, expectedLabels);
        QCOMPARE(levelsOf(dialog.light), levels);
    }

    void wheelSetsLevels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QList<int>>("sliders");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("multi-channel to cyan")
            << 2 << QList<int>{100, 0, 50, 77} << 180.0 << QList<int>{0, 255, 255} << QList<int>{0, 100, 100, 77};
        // Red is hue 0, stored in the second level; the first level stays the brightness.
        QTest::newRow("colour light to red")
            << 6 << QList<int>{100, 80, 240, 0} << 0.0 << QList<int>{0, 240, 100} << QList<int>{100, 0, 240, 0};
        // A ring colour is fully saturated and bright, so picking one lifts brightness from 10 to
        // 100 and saturation from 100 to 240. Angle 90 is hue 270 of 360, which is 180 of 240.
        QTest::newRow("dark colour light to violet")
            << 6 << QList<int>{10, 80, 100, 0} << 90.0 << QList<int>{180, 240, 100} << QList<int>{100, 180, 240, 0};
    }

    // A colour picked on the wheel reaches the sliders and, on confirmation, the light's levels.
    void wheelSetsLevels()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, levels);
        QFETCH(double, angle);
        QFETCH(QList<int>, sliders);
        QFETCH(QList<int>, stored);
        ColorSelectDlg dialog(colourLight(type, levels, true));
        QList<int> shown;
        const int result = runAndConfirm(dialog, [&](ColorSelectDlg *d) {
            ColorPickerCtrl *picker = d->picker();
            const QPoint at = ringPoint(picker, angle);
            QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, at);
            // Just the three colour rows; a white row is left out, as the wheel does not set it.
            shown = slidersOf(d).mid(0, 3);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, sliders);
        QCOMPARE(levelsOf(dialog.light), stored);
    }

    // A slider sets its value label and the wheel's centre colour; the white slider only its label.
    void slidersSetWheel()
    {
        ColorSelectDlg dialog(colourLight(2, {100, 0, 0, 10}, true));
        // Fills the rows at once, so this test needs neither the timer nor a modal run.
        dialog.initDlgCtrl();
        const QList<SliderCtrl *> sliders = dialog.sliders();
        QCOMPARE(sliders.size(), 4);
        sliders[1]->setValue(200);
        QCOMPARE(dialog.picker()->color(), QColor(255, 200, 0));
        QCOMPARE(dialog.valueLabels()[1]->text(), QStringLiteral("200"));
        sliders[3]->setValue(55);
        QCOMPARE(dialog.picker()->color(), QColor(255, 200, 0));
        QCOMPARE(dialog.valueLabels()[3]->text(), QStringLiteral("55"));

        ColorSelectDlg hsb(colourLight(6, {100, 0, 240, 0}, false));
        hsb.initDlgCtrl();
        // Hue 160 of 240 is two thirds of the circle, which is blue.
        hsb.sliders()[0]->setValue(160);
        QCOMPARE(hsb.picker()->color(), QColor(0, 0, 255));
        hsb.sliders()[2]->setValue(50);
        QCOMPARE(hsb.picker()->color(), hsbColor(160, 240, 50));
    }

    // The close button rejects and the light keeps its levels, also after the sliders were moved.
    void closeKeepsLevels()
    {
        ColorSelectDlg dialog(colourLight(2, {60, 20, 40, 0}, false));
        whenModal<ColorSelectDlg>([](ColorSelectDlg *shown) {
            // Waits past the 100 ms fill, so that the slider is moved away from a loaded value and
            // not overwritten by it.
            QTest::qWait(150);
            shown->sliders()[0]->setValue(10);
            // findChild() returns a single match by type, so a second icon button in the dialog
            // could change which one is clicked here.
            QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(levelsOf(dialog.light), (QList<int>{60, 20, 40, 0}));
    }

    // Confirmed before the sliders were filled, the light is not stored as dark.
    void confirmBeforeFill()
    {
        ColorSelectDlg dialog(colourLight(2, {60, 20, 40, 0}, false));
        // Called with no event loop run since construction, so the fill timer has not fired and
        // the rows hold no levels yet. Storing them would overwrite 60, 20, 40.
        dialog.colorSelected();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(levelsOf(dialog.light), (QList<int>{60, 20, 40, 0}));
    }
};

QTEST_MAIN(TestColorSelectDlg)
#include "tst_colorselectdlg.moc"
