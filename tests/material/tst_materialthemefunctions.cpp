/*
 * Checks the contrast arithmetic, the themes built from two colours or from random numbers, and
 * the widgets that take their look from the current theme. The contrast tests come first, and the
 * stepping test then uses contrastRatio to work out its own expected colour. Theme tests own the
 * theme they get back and compare its slots with Qt's lighter and darker shades or with a default
 * theme. The widget tests read their expected values from the shared style instead of fixed
 * colours, so they hold for whichever theme is installed.
 */
#include "material/qtmaterializerlabel.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "material/qtmaterialwidget.h"
#include "material/themecontrast.h"
#include "materialtest.h"

#include <QLabel>
#include <QtTest>

#include <cstdlib>
#include <memory>

class TestMaterialThemeFunctions : public QObject
{
    Q_OBJECT

private slots:
    void contrast_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<float>("ratio");
        // Black and white give the largest ratio, (1 + 0.05) / (0 + 0.05) = 21. The swapped row
        // must give the same, since the lighter colour goes on top whatever the argument order.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0f;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0f;
        QTest::newRow("a colour on itself") << QColor("#557fa3") << QColor("#557fa3") << 1.0f;
        // sRGB 0x77 is 0.1845 linear: (1.05) / (0.2345) = 4.478.
        QTest::newRow("grey on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478f;
    }
    // The WCAG 2.0 contrast ratio, whichever colour is lighter.
    void contrast()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(float, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.005f, QByteArray::number(contrastRatio(a, b)));
        QCOMPARE(relativeLuminance(Qt::white), 1.0f);
        // Qt's fuzzy float comparison leaves no slack around zero, so black has to come out as
        // exactly 0.
        QCOMPARE(relativeLuminance(Qt::black), 0.0f);
    }

    // The colour moves away from the background one step past the first ratio at or above the target.
    void adjustedForContrastSteps()
    {
        const QColor grey(0x99, 0x99, 0x99);
        const QColor white(Qt::white);
        QColor expected = grey;
        // The ratio is measured before the step, so the colour is darkened once more after it has
        // met the target. Grey 0x99 is 153 and starts at about 2.85; six steps bring it to about
        // 114, at about 4.8, and the seventh, taken before the loop ends, to about 109. At most 31
        // steps are taken.
        for (int i = 0; i < 31; ++i) {
            const float measured = contrastRatio(expected, white);
            expected = expected.darker(105);
            if (measured >= 4.5f)
                break;
        }
        // Colours are compared exactly, so the expected one is built by the same repeated small
        // steps, with the same rounding in each.
        QCOMPARE(adjustedForContrast(grey, white, 4.5f), expected);
        // Taking back the last step gives roughly the colour that first met the target; 4.4 in
        // place of 4.5 leaves room for rounding.
        QVERIFY(contrastRatio(expected.lighter(105), white) >= 4.4f);

        // Already meeting the target: still one step, darker on white and lighter on black.
        QCOMPARE(adjustedForContrast(grey, white, 1.0f), grey.darker(105));
        // darker() with a factor below 100 brightens, here from 153 to about 161, which is away
        // from black.
        QCOMPARE(adjustedForContrast(grey, QColor(Qt::black), 1.0f), grey.darker(95));
    }

    void targetClamp_data()
    {
        QTest::addColumn<float>("asked");
        QTest::addColumn<float>("used");
        QTest::newRow("10 as 7") << 10.0f << 7.0f;
        QTest::newRow("0.5 as 1") << 0.5f << 1.0f;
        QTest::newRow("3 as it is") << 3.0f << 3.0f;
    }
    // The target is held to 1..7.
    void targetClamp()
    {
        QFETCH(float, asked);
        QFETCH(float, used);
        const QColor blue("#2196f3");
        const QColor white(Qt::white);
        // Without the upper limit a target of 10 would take more darkening steps than 7, and the
        // two colours would differ.
        QCOMPARE(adjustedForContrast(blue, white, asked), adjustedForContrast(blue, white, used));
    }

    void themeSlots_data()
    {
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("slot3");
        QTest::addColumn<QColor>("slot7");
        // The two rows mirror each other, so slot 3, slot 7 and the dark flag are each seen both
        // ways.
        QTest::newRow("dark primary, pale accent") << QColor("#1a237e") << QColor("#fff9c4") << false
                                                   << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("pale primary, dark accent, dark theme") << QColor("#e1f5fe") << QColor("#3e2723") << true
                                                               << QColor(Qt::black) << QColor(Qt::white);
    }
    // The slot table of a theme built from two colours; the other slots keep their defaults.
    void themeSlots()
    {
        QFETCH(QColor, primary);
        QFETCH(QColor, accent);
        QFETCH(bool, dark);
        QFETCH(QColor, slot3);
        QFETCH(QColor, slot7);
        std::unique_ptr<QtMaterialTheme> theme(themeFromColors(primary, accent, dark));
        // With no parent the unique_ptr is the only owner; a parent destroyed first would leave it
        // deleting the theme a second time.
        QVERIFY(!theme->parent());
        QCOMPARE(theme->color(0), primary);
        // lighter(150) multiplies the HSV value by 1.5 and darker(200) halves it: #1a237e has
        // value 126, giving 189 and 63. Where the value would pass its maximum, Qt takes the
        // excess off the saturation, so the pale #e1f5fe turns white.
        QCOMPARE(theme->color(1), primary.lighter(150));
        QCOMPARE(theme->color(2), primary.darker(200));
        QCOMPARE(theme->color(3), slot3);
        QCOMPARE(theme->color(4), accent);
        QCOMPARE(theme->color(5), accent.lighter(150));
        QCOMPARE(theme->color(6), accent.darker(200));
        QCOMPARE(theme->color(7), slot7);
        // Slots 8 and 10 trade the same two greys with the dark flag, so one stays readable on the
        // other.
        QCOMPARE(theme->color(8), dark ? QColor("#e1e1e1") : QColor("#323232"));
        QCOMPARE(theme->color(10), dark ? QColor("#323232") : QColor("#e1e1e1"));
        QCOMPARE(theme->color(11), dark ? QColor("#4b4b4b") : QColor("#c8c8c8"));
        const QtMaterialTheme defaults;
        for (int slot : {9, 12, 13, 14})
            QCOMPARE(theme->color(slot), defaults.color(slot));
    }

    // A random theme takes five draws in order: hue, saturation, value, accent hue, dark.
    void randomThemeDraws()
    {
        std::srand(4711);
        const int r1 = std::rand();
        const int r2 = std::rand();
        const int r3 = std::rand();
        const int r4 = std::rand();
        const int r5 = std::rand();
        // Seeding again with the same number makes randomTheme() draw the five values just
        // recorded. Another rand() call in between, or a changed order of draws inside it, would
        // shift the values and break the comparisons below.
        std::srand(4711);
        std::unique_ptr<QtMaterialTheme> theme(randomTheme());
        const QColor primary = theme->color(0);
        QCOMPARE(primary.hsvHue(), r1 % 360);
        // The range is 80..254, which keeps the primary away from grey, where a colour has no hue
        // to compare.
        QCOMPARE(primary.hsvSaturation(), r2 % 175 + 80);
        QCOMPARE(primary.value(), r3 % 175 + 80);
        // The accent lies 50 to 309 degrees round from the primary, so at least 50 degrees away in
        // either direction. With a primary hue of 300 and r4 % 260 = 100 the sum is 450, which
        // wraps to 90.
        QCOMPARE(theme->color(4).hsvHue(), (r1 % 360 + r4 % 260 + 50) % 360);
        QCOMPARE(theme->color(4).hsvSaturation(), 250);
        // An even fifth draw gives the dark theme, whose slot 10 is #323232 as in themeSlots.
        QCOMPARE(theme->color(10), r5 % 2 == 0 ? QColor("#323232") : QColor("#e1e1e1"));
    }

    // The plain widget fills itself with slot 10 until given a colour of its own.
    void plainWidget()
    {
        QtMaterialWidget widget;
        widget.resize(20, 20);
        QCOMPARE(widget.backgroundColor(), QtMaterialStyle::instance().themeColor(10));
        widget.setBackgroundColor(Qt::darkGreen);
        // Setting a colour switches the theme colours off; switching them on again below must
        // bring slot 10 back in what is drawn, not only in the flag.
        QVERIFY(!widget.useThemeColors());
        QVERIFY(sameColor(renderWidget(&widget).pixelColor(10, 10), Qt::darkGreen));
        widget.setUseThemeColors(true);
        QVERIFY(sameColor(renderWidget(&widget).pixelColor(10, 10), QtMaterialStyle::instance().themeColor(10)));
    }

    // A materialized label takes the theme's text colour and font, and takes them again on a style change.
    void materializedLabel()
    {
        QLabel label(QStringLiteral("Hall"));
        // The same label comes back, so a call can wrap the expression that creates it.
        QCOMPARE(materializeLabel(&label), &label);
        const QColor text = QtMaterialStyle::instance().themeColor(8);
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), text);
        // Qt keeps separate colours for disabled widgets, so the text colour has to be set for
        // that group as well.
        QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), text);
        QVERIFY(sameFont(label.font(), QtMaterialStyle::instance().themeFont(8)));

        // Overwrites both palette and font, so the checks after the event can only pass if the
        // label applied the theme again.
        QPalette red = label.palette();
        red.setColor(QPalette::WindowText, Qt::red);
        label.setPalette(red);
        label.setFont(QFont(QStringLiteral("Courier"), 30));
        QEvent change(QEvent::StyleChange);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack and the result can be checked on the next line.
        QCoreApplication::sendEvent(&label, &change);
        QCOMPARE(label.palette().color(QPalette::WindowText), text);
        QVERIFY(sameFont(label.font(), QtMaterialStyle::instance().themeFont(8)));
    }
};

QTEST_MAIN(TestMaterialThemeFunctions)
#include "tst_materialthemefunctions.moc"
