/*
 * Checks the default values of a theme's colour and font slots, the shared colour palette, the
 * setters and lookups around them, and what happens to widgets when a theme is swapped. Each _data
 * function fills a table whose rows Qt Test feeds one at a time to the test of the same name.
 * Colour and setter tests build a theme of their own, while the font, singleton and swap tests go
 * through the one style object of the process. Qt Test runs slots in declaration order, so the
 * swap comes last, after the tests that expect the style's default theme.
 */
#include "material/qtmateriallabel.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Table cells are stored as QVariant, so addColumn and QFETCH need the enum known as a metatype.
// The declaration has to stand at global scope, before its first use.
Q_DECLARE_METATYPE(QFont::Capitalization)

class TestMaterialTheme : public QObject
{
    Q_OBJECT

private slots:
    void colorSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QColor>("expected");
        QColor translucent(Qt::black);
        translucent.setAlphaF(0.26);
        QColor faint(Qt::black);
        faint.setAlphaF(0.12);
        QTest::newRow("0 primary") << 0 << QColor("#2196f3");
        QTest::newRow("1 primary light") << 1 << QColor("#bbdefb");
        QTest::newRow("2 primary dark") << 2 << QColor("#1976d2");
        QTest::newRow("3 on primary") << 3 << QColor(Qt::white);
        QTest::newRow("4 accent") << 4 << QColor("#ff9800");
        QTest::newRow("5 accent light") << 5 << QColor("#ffac33");
        QTest::newRow("6 accent dark") << 6 << QColor("#b26a00");
        QTest::newRow("7 on accent") << 7 << QColor(Qt::black);
        QTest::newRow("8 near black") << 8 << QColor("#212121");
        QTest::newRow("9 white") << 9 << QColor(Qt::white);
        QTest::newRow("10 screen text") << 10 << QColor(Qt::white);
        QTest::newRow("11 light grey") << 11 << QColor("#e0e0e0");
        QTest::newRow("12 black 26%") << 12 << translucent;
        QTest::newRow("13 black 12%") << 13 << faint;
        QTest::newRow("14 disabled background") << 14 << QColor("#e0e0e0");
        // A default-constructed QColor is invalid and stands for "no colour" in the table: the
        // slots run from 0 to 14, and one past either end must read as invalid.
        QTest::newRow("15 out of range") << 15 << QColor();
        QTest::newRow("-1 out of range") << -1 << QColor();
    }
    // The screens take every colour from these slots.
    void colorSlots()
    {
        QFETCH(int, slot);
        QFETCH(QColor, expected);
        QtMaterialTheme theme;
        // An invalid QColor still reads as black by its components, so validity is compared on its
        // own first and the components only for real colours.
        QCOMPARE(theme.color(slot).isValid(), expected.isValid());
        if (expected.isValid())
            QVERIFY2(sameColor(theme.color(slot), expected, 1), describe(theme.color(slot)));
    }

    void fontSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<QFont::Capitalization>("capitals");
        // The three arrays run in parallel, indexed by slot: slot 10 is 14 point, weight 57,
        // spacing 1.25, and the one slot in capitals. Weights are on Qt 5's 0..99 scale, where 25
        // is light, 50 normal and 57 medium. The fallback rows further down repeat the values of
        // slot 8.
        const int sizes[13] = {96, 60, 48, 34, 24, 20, 16, 14, 16, 14, 14, 12, 10};
        const int weights[13] = {25, 25, 50, 50, 50, 57, 50, 57, 50, 50, 57, 50, 50};
        // Not every spacing survives storage exactly: 0.15 is 9.6 steps of 1/64, so it can read
        // back as 9/64 = 0.140625. The test therefore allows a difference of one step.
        const qreal spacings[13] = {-1.5, -0.5, 0, 0.25, 0, 0.15, 0.15, 0.1, 0.5, 0.25, 1.25, 0.4, 1.5};
        for (int slot = 0; slot < 13; ++slot) {
            QTest::newRow(qPrintable(QString::number(slot)))
                << slot << sizes[slot] << weights[slot] << spacings[slot]
                << (slot == 10 ? QFont::AllUppercase : QFont::MixedCase);
        }
        // Slots outside 0..12 read as the default text font.
        for (int slot : {13, 200, -1})
            QTest::newRow(qPrintable(QString("%1 falls back").arg(slot)))
                << slot << 16 << 50 << 0.5 << QFont::MixedCase;
    }
    // The type scale is read by every text widget and by the screens.
    void fontSlots()
    {
        QFETCH(int, slot);
        QFETCH(int, pointSize);
        QFETCH(int, weight);
        QFETCH(qreal, spacing);
        QFETCH(QFont::Capitalization, capitals);
        // The font comes from whichever theme the style holds at the time, so these rows need the
        // default theme still installed.
        const QFont& font = QtMaterialStyle::instance().themeFont(slot);
        QCOMPARE(font.family(), QStringLiteral("Roboto"));
        QCOMPARE(font.pointSize(), pointSize);
        QCOMPARE(font.weight(), weight);
        // The type gives the number its meaning: under percentage spacing 0.25 would be a share of
        // the normal spacing, not a quarter of a pixel.
        QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
        // Letter spacing is kept in 1/64 pixel steps.
        QVERIFY2(qAbs(font.letterSpacing() - spacing) <= 1.0 / 64, qPrintable(QString::number(font.letterSpacing())));
        QCOMPARE(font.capitalization(), capitals);
    }

    // A write to a slot outside 0..12 must not land in slot 8 or anywhere else.
    void fontWritesOutOfRangeIgnored()
    {
        QtMaterialTheme theme;
        // No slot of the type scale is 77 points, so a 77 read back can only come from one of
        // these writes.
        const QFont big(QStringLiteral("Roboto"), 77);
        theme.setFont(13, big);
        // The largest unsigned value, which is what a caller's -1 turns into.
        theme.setFont(unsigned(-1), big);
        for (unsigned slot = 0; slot < 13; ++slot)
            QVERIFY(theme.font(slot).pointSize() != 77);
        // A write in range must still be stored; without this a setter that ignored everything
        // would pass the loop above.
        theme.setFont(3, big);
        QCOMPARE(theme.font(3).pointSize(), 77);
    }

    void palette_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("expected");
        // Sets opacity on a named colour. Black at alpha 0 is still a valid colour, unlike the
        // QColor() of the out-of-range rows.
        auto alpha = [](Qt::GlobalColor c, qreal a) { QColor color(c); color.setAlphaF(a); return color; };
        // A hue with accents takes 14 entries, 50 to 900 and then A100 to A700, so red fills 0..13
        // and blue, the sixth hue, starts at 5 * 14 = 70 with its 500 at 75. Brown, blue grey and
        // grey have no accents and take 10 each, from 224, 234 and 244. Black and white follow at
        // 254 and 255, then the translucent shades up to 264.
        QTest::newRow("red 50") << 0 << QColor("#ffebee");
        QTest::newRow("red 500") << 5 << QColor("#f44336");
        QTest::newRow("red A700") << 13 << QColor("#d50000");
        QTest::newRow("blue 100") << 71 << QColor("#bbdefb");
        QTest::newRow("blue 500") << 75 << QColor("#2196f3");
        QTest::newRow("blue 700") << 77 << QColor("#1976d2");
        QTest::newRow("orange 500") << 201 << QColor("#ff9800");
        QTest::newRow("brown 50") << 224 << QColor("#efebe9");
        QTest::newRow("blue grey 900") << 243 << QColor("#263238");
        QTest::newRow("grey 300") << 247 << QColor("#e0e0e0");
        QTest::newRow("grey 900") << 253 << QColor("#212121");
        QTest::newRow("black") << 254 << QColor(Qt::black);
        QTest::newRow("white") << 255 << QColor(Qt::white);
        QTest::newRow("transparent") << 256 << alpha(Qt::black, 0);
        QTest::newRow("black 1") << 257 << alpha(Qt::black, 1);
        QTest::newRow("black 0.87") << 258 << alpha(Qt::black, 0.87);
        QTest::newRow("black 0.54") << 259 << alpha(Qt::black, 0.54);
        QTest::newRow("black 0.26") << 260 << alpha(Qt::black, 0.26);
        QTest::newRow("black 0.12") << 261 << alpha(Qt::black, 0.12);
        QTest::newRow("white 1") << 262 << alpha(Qt::white, 1);
        QTest::newRow("white 0.87") << 263 << alpha(Qt::white, 0.87);
        QTest::newRow("white 0.54") << 264 << alpha(Qt::white, 0.54);
        QTest::newRow("past the end") << 265 << QColor();
        QTest::newRow("negative") << -1 << QColor();
    }
    // Palette rows at the hue boundaries catch a colour left out or doubled.
    void palette()
    {
        QFETCH(int, index);
        QFETCH(QColor, expected);
        const QColor& color = QtMaterialTheme::paletteColor(index);
        QCOMPARE(color.isValid(), expected.isValid());
        if (expected.isValid())
            QVERIFY2(sameColor(color, expected, 1), describe(color));
    }

    // setColor(slot, Qt::red) must store red, not palette entry 7.
    void setColorOverloads()
    {
        QtMaterialTheme theme;
        // An unscoped enum converts to int by itself, so without an overload of its own Qt::red
        // would be taken as a palette index. The three writes go to the same slot with different
        // colours, so each comparison can only pass on its own write.
        theme.setColor(0, Qt::red);
        QCOMPARE(theme.color(0), QColor(Qt::red));
        // A plain int is a palette index; 75 is the "blue 500" row of the palette table.
        theme.setColor(0, 75);
        QCOMPARE(theme.color(0), QColor("#2196f3"));
        theme.setColor(0, QColor("#123456"));
        QCOMPARE(theme.color(0), QColor("#123456"));
    }

    // Components outside 0..255 give an invalid colour rather than a clamped one.
    void rgbaColor()
    {
        const QColor c = QtMaterialTheme::rgbaColor(10, 20, 30, 0.5);
        QCOMPARE(c.red(), 10);
        // The tolerance is finer than 8-bit alpha: 128/255 is 0.50196, off by almost 0.002, so the
        // alpha has to be kept at QColor's 16-bit precision.
        QVERIFY(qAbs(c.alphaF() - 0.5) < 0.001);
        QVERIFY(!QtMaterialTheme::rgbaColor(256, 0, 0, 1).isValid());
        QVERIFY(!QtMaterialTheme::rgbaColor(0, -1, 0, 1).isValid());
    }

    // Icons are found by the path scheme alone; a missing one is empty, not an error.
    void iconLookup()
    {
        const QIcon close = QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close"));
        // An icon object can exist without having anything to draw, so both cases judge the
        // rendered pixmap and not the icon itself.
        QVERIFY(!close.pixmap(24, 24).isNull());
        const QIcon missing = QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("no_such"));
        QVERIFY(missing.pixmap(24, 24).isNull());
    }

    // One style per process, with a theme from the start.
    void styleSingleton()
    {
        QCOMPARE(&QtMaterialStyle::instance(), &QtMaterialStyle::instance());
        QVERIFY(QtMaterialStyle::instance().theme());
        QCOMPARE(QtMaterialStyle::instance().themeColor(0), QColor("#2196f3"));
    }

    // Installing a theme: null is ignored, the same theme is re-announced but
    // kept, a new one replaces the old and the widgets re-read their colours.
    void setTheme()
    {
        QtMaterialStyle& style = QtMaterialStyle::instance();
        QSignalSpy changed(&style, &QtMaterialStyle::themeChanged);
        // A QPointer turns null when its object is deleted, which lets the test watch the old
        // theme go without touching freed memory.
        QPointer<QtMaterialTheme> original = style.theme();

        style.setTheme(nullptr);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(style.theme(), original.data());

        style.setTheme(original);
        QCOMPARE(changed.count(), 1);
        // Deletions asked for with deleteLater wait for the event loop, which does not run inside
        // the test. Delivering them here makes a wrongly scheduled deletion of the current theme
        // show up in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(original);

        QWidget window;
        auto* themed = new QtMaterialLabel(QStringLiteral("themed"), &window);
        auto* red = new QtMaterialLabel(QStringLiteral("red"), &window);
        // Giving the label a colour also takes it off the theme's colours, so it must keep red
        // through the swap below.
        red->setColor(Qt::red);

        auto* theme = new QtMaterialTheme;
        // Set before the theme is installed, because the labels read slot 10 while setTheme runs.
        theme->setColor(10, QColor("#00ff00"));
        style.setTheme(theme);
        // The spy counts from the start of the test: one for the re-announced theme and one for
        // this swap.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(style.theme(), theme);
        // The style takes ownership as parent, so the test does not delete the theme itself.
        QCOMPARE(theme->parent(), &style);
        QCOMPARE(themed->palette().color(QPalette::WindowText), QColor("#00ff00"));
        QCOMPARE(red->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The replaced theme is deleted once the deferred deletions have been delivered.
        QVERIFY(!original);

        // Going back to theme colours applies the current theme at once, with no further
        // themeChanged needed.
        red->setUseThemeColors(true);
        QCOMPARE(red->palette().color(QPalette::WindowText), QColor("#00ff00"));

        // A fresh theme has white in slot 10, so the label leaves green, and the shared style ends
        // the test with default values.
        style.setTheme(new QtMaterialTheme);
        QCOMPARE(themed->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
};

QTEST_MAIN(TestMaterialTheme)
#include "tst_materialtheme.moc"
