#include "material/qtmaterialslider.h"
#include "tests/material/materialtest.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/lightcolor.h"
#include "tiles/lighting_climate/lightsliderctrl.h"

#include <QSignalSpy>
#include <QtTest>

class TestLightControls : public QObject
{
    Q_OBJECT

private slots:
    void sliderConversion_data()
    {
        QTest::addColumn<bool>("colorTemperature");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::newRow("brightness 37") << false << 37 << 37 << "37%";
        QTest::newRow("brightness off") << false << 0 << 0 << "0%";
        QTest::newRow("brightness full") << false << 100 << 100 << "100%";
        QTest::newRow("warmest white") << true << 100 << 0 << "2700K";
        QTest::newRow("coldest white") << true << 0 << 100 << "6500K";
        QTest::newRow("middle white") << true << 50 << 50 << "4600K";
        QTest::newRow("one step from warm") << true << 99 << 1 << "2738K";
    }

    // A level set on the slider lands at its position, and the caption and the emitted level follow.
    void sliderConversion()
    {
        QFETCH(bool, colorTemperature);
        QFETCH(int, level);
        QFETCH(int, position);
        QFETCH(QString, caption);
        LightSliderCtrl ctrl(colorTemperature);
        // Start away from the target, so setting it moves the slider.
        ctrl.slider()->setValue(position == 50 ? 60 : 50);
        QSignalSpy changes(&ctrl, &LightSliderCtrl::valueChanged);
        ctrl.setValue(level);
        QCOMPARE(ctrl.slider()->value(), position);
        QCOMPARE(ctrl.value(), level);
        QCOMPARE(ctrl.caption(), caption);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), level);
    }

    // The user's movement of the slider reports levels, not positions.
    void sliderMovedByUser()
    {
        LightSliderCtrl ctrl(true);
        QCOMPARE(ctrl.caption(), QStringLiteral("2700K"));
        QSignalSpy changes(&ctrl, &LightSliderCtrl::valueChanged);
        ctrl.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 99);
        QCOMPARE(LightSliderCtrl(false).caption(), QStringLiteral("0%"));
    }

    // Levels outside 0..100 stop at the ends instead of wrapping.
    void sliderClampsLevels()
    {
        LightSliderCtrl brightness(false);
        brightness.setValue(150);
        QCOMPARE(brightness.value(), 100);
        LightSliderCtrl temperature(true);
        temperature.setValue(-5);
        QCOMPARE(temperature.value(), 0);
        QCOMPARE(temperature.caption(), QStringLiteral("6500K"));
    }

    // Every level shown on the 0..255 scale converts back to itself, so an unchanged colour does not drift.
    void colourLevelsRoundTrip()
    {
        for (int level = 0; level <= 100; ++level)
            QCOMPARE(colorByteToLevel(levelToColorByte(level)), level);
        QCOMPARE(levelToColorByte(50), 127);
        QCOMPARE(colorByteToLevel(255), 100);
        QCOMPARE(colorByteToLevel(128), 50);
        QVERIFY(!levelsColor(100, 101, 0).isValid());
        QCOMPARE(hsbColor(80, 240, 100), QColor(0, 255, 0));
        QCOMPARE(hsbColor(160, 240, 100), QColor(0, 0, 255));
    }

    // The swatch is a disc in its colour; a caption is drawn over it, an empty one not at all.
    void swatch()
    {
        ColorLabel swatch;
        QCOMPARE(swatch.size(), QSize(40, 40));
        swatch.setColor(QColor(200, 0, 0));
        QImage image = renderWidget(&swatch);
        QCOMPARE(image.pixelColor(20, 20), QColor(200, 0, 0));
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        const auto textPixels = [&image]() {
            int count = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    count += image.pixelColor(x, y).green() > 200;
            return count;
        };
        QCOMPARE(textPixels(), 0);

        swatch.setTextColor(Qt::white);
        swatch.setText(QStringLiteral("8"));
        image = renderWidget(&swatch);
        QVERIFY(textPixels() > 0);
    }
};

QTEST_MAIN(TestLightControls)
#include "tst_lightcontrols.moc"
