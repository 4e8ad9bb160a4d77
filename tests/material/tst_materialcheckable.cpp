/*
 * Drives check boxes and radio buttons with synthetic clicks and setters, then compares their
 * child icons, animations, ripples and painted pixels with fixed numbers. The helpers fetch those
 * inner objects through Qt's child lookup, so the tests depend on how the widgets arrange their
 * children. A typical test shows a window, waits until it is exposed, clicks, inspects the
 * animations while they run, and calls finishAnimations before it reads final values. Where that
 * call is left out after a change, the new value has to be there at once.
 */
#include "material/qtmaterialcheckableicon.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialradiobutton.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialrippleoverlay.h"
#include "materialtest.h"

#include <QPropertyAnimation>
#include <QStateMachine>
#include <QtTest>

namespace {

// Backdrop handed to renderWidget. It is dark, so the white outline and text as well as the blue
// mark stand out from it.
const QColor kBackground("#263440");
const QColor kBlue("#2196f3");
const QColor kDisabled("#b26a00");

// Depends on child order: the icon for the checked state has to come before the unchecked one.
// Raising or lowering an icon reorders a widget's children and would swap the two results.
QtMaterialCheckableIcon* iconOf(QtMaterialCheckable* box, bool checked)
{
    const QList<QtMaterialCheckableIcon*> icons = box->findChildren<QtMaterialCheckableIcon*>();
    return icons.value(checked ? 0 : 1);
}

// Takes the box's parent, because the overlay is laid out in the parent's coordinates and reaches
// beyond the box. The tests that use it keep one box per window, so the first match belongs to
// that box.
QtMaterialRippleOverlay* overlayOf(QWidget* parent)
{
    return parent->findChild<QtMaterialRippleOverlay*>();
}

// The state test matters because the same icon property is animated by different objects, such as
// iconSize over 300 ms when checking and 1300 ms when unchecking. Target and name alone could
// return the idle one. Null means nothing is running, which disableChecked uses as its proof.
QPropertyAnimation* runningAnimation(QObject* owner, QObject* target, const QByteArray& property)
{
    const QList<QPropertyAnimation*> animations = owner->findChildren<QPropertyAnimation*>();
    for (QPropertyAnimation* animation : animations) {
        if (animation->targetObject() == target && animation->propertyName() == property
            && animation->state() == QAbstractAnimation::Running)
            return animation;
    }
    return nullptr;
}

// Columns of the image that hold a pixel close to colour, within rows 0..h.
QList<int> columnsWith(const QImage& image, const QColor& color)
{
    // Filled from left to right without duplicates, so callers can read first() and last() as the
    // left and right edges of what was painted.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (sameColor(image.pixelColor(x, y), color, 40)) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

// Qt Test runs the private slots as separate tests, except startsInButtonState_data, which
// supplies rows to the test of the same name. The tests build their own widgets, so no check state
// carries over from one to the next.
class TestMaterialCheckable : public QObject
{
    Q_OBJECT

private slots:
    // Size hint: text width measured in the box's own font, plus room for the icon.
    void sizeHint()
    {
        QtMaterialCheckBox empty;
        // Without text the hint is the bare 40 x 40 square, not 52 wide: the extra room is added
        // only when there is a label.
        QCOMPARE(empty.sizeHint(), QSize(40, 40));
        QtMaterialCheckBox box(QStringLiteral("Light"));
        // Measured at run time because the width depends on the fonts installed. A label 30 pixels
        // wide would give a hint of 82 x 40: 48 before the text and 4 after it.
        const int width = QFontMetrics(box.font()).size(Qt::TextShowMnemonic, QStringLiteral("Light")).width();
        QCOMPARE(box.sizeHint(), QSize(width + 52, 40));
        QVERIFY(sameFont(box.font(), QtMaterialStyle::instance().themeFont(8)));
    }

    // The unchecked box: white outline at (8, 8), white text from x 48, nothing blue.
    void uncheckedLook()
    {
        QWidget window;
        auto* box = new QtMaterialCheckBox(QStringLiteral("Light"), &window);
        // No layout manages the box, so it has to be given its size by hand before its pixels are
        // compared.
        box->resize(box->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage image = renderWidget(box, kBackground);
        // The icon starts at 8 and its outline lies 3 pixels further in, hence x 11. The next
        // check, at (20, 20), is the centre of the 24-pixel icon, where the background must show
        // through.
        QVERIFY2(sameColor(image.pixelColor(11, 20), Qt::white, 8), describe(image.pixelColor(11, 20)));
        QVERIFY2(sameColor(image.pixelColor(20, 20), kBackground), describe(image.pixelColor(20, 20)));
        QVERIFY(columnsWith(image, kBlue).isEmpty());
        const QList<int> white = columnsWith(image, Qt::white);
        QVERIFY(!white.isEmpty());
        QCOMPARE(white.first(), 11);
        // The text: white columns beyond the icon, none between icon and text.
        const int firstText = *std::find_if(white.begin(), white.end(), [](int x) { return x > 32; });
        // A glyph may leave a few blank columns on its left, so 48 to 51 is accepted. Paint in the
        // gap at 33 to 47 would be found first and fail here.
        QVERIFY2(firstText >= 48 && firstText <= 51, qPrintable(QString::number(firstText)));
    }

    // Clicking checks the box: the mark grows in 300 ms, fades in within 440 ms,
    // in the theme's blue, and a full-strength ripple of radius 22 spreads.
    void checkAnimatesAndRipples()
    {
        QWidget window;
        auto* box = new QtMaterialCheckBox(QStringLiteral("Light"), &window);
        // Off the origin on purpose of the geometry check below: at (0, 0) parent and box
        // coordinates would look alike.
        box->move(10, 10);
        box->resize(box->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QtMaterialCheckableIcon* mark = iconOf(box, true);
        QCOMPARE(mark->iconSize(), 0.0);

        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(box->isChecked());

        QPropertyAnimation* grow = runningAnimation(box, mark, "iconSize");
        QVERIFY(grow);
        QCOMPARE(grow->duration(), 300);
        QPropertyAnimation* fade = runningAnimation(box, mark, "opacity");
        QVERIFY(fade);
        QCOMPARE(fade->duration(), 440);
        // Jumps to half of the 300 ms without waiting. The bounds are a quarter and three quarters
        // of 24, so an easing curve need not pass exactly through 12, but a jump to either end
        // fails.
        grow->setCurrentTime(150);
        QVERIFY(mark->iconSize() > 6 && mark->iconSize() < 18);

        QtMaterialRippleOverlay* overlay = overlayOf(&window);
        QVERIFY(overlay);
        // The box at (10, 10) gives an overlay at (2, 2), 16 pixels wider and higher than the box.
        QCOMPARE(overlay->geometry(), box->geometry().adjusted(-8, -8, 8, 8));
        QCOMPARE(overlay->ripples().size(), 1);
        QtMaterialRipple* ripple = overlay->ripples().first();
        // The icon's centre (20, 20) moves by the overlay's margin of 8 to (28, 28).
        QCOMPARE(ripple->center(), QPoint(28, 28));
        QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), 22.0);
        QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 1.0);
        QCOMPARE(ripple->brush().color(), kBlue);

        finishAnimations(box);
        QCOMPARE(mark->iconSize(), 24.0);
        QCOMPARE(mark->opacity(), 1.0);
        QCOMPARE(iconOf(box, false)->opacity(), 0.0);
        const QImage image = renderWidget(box, kBackground);
        QVERIFY2(sameColor(image.pixelColor(14, 12), kBlue, 8), describe(image.pixelColor(14, 12)));
    }

    // Unchecking shrinks the mark over 1300 ms with a half-strength white ripple.
    void uncheckAnimatesAndRipples()
    {
        QWidget window;
        auto* box = new QtMaterialCheckBox(&window);
        box->resize(box->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(box, Qt::LeftButton);
        // The first click has to settle before the second, so that the mark shrinks from its full
        // size. The window is the root here, which takes in the overlay's animations as well as
        // the box's.
        finishAnimations(&window);

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QtMaterialCheckableIcon* mark = iconOf(box, true);
        QPropertyAnimation* shrink = runningAnimation(box, mark, "iconSize");
        QVERIFY(shrink);
        QCOMPARE(shrink->duration(), 1300);
        // The newest ripple is the last one, whether or not the ripple of the first click is still
        // in the list.
        QtMaterialRipple* ripple = overlayOf(&window)->ripples().last();
        QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.5);
        QCOMPARE(ripple->brush().color(), QColor(Qt::white));

        finishAnimations(&window);
        QCOMPARE(mark->iconSize(), 0.0);
        QCOMPARE(mark->opacity(), 0.0);
        QCOMPARE(iconOf(box, false)->opacity(), 1.0);
    }

    // Label position 0: text from x 4, icon 34 to 10 pixels from the right, ripple there too.
    void labelBeforeIcon()
    {
        QWidget window;
        auto* box = new QtMaterialCheckBox(QStringLiteral("Light"), &window);
        box->setLabelPosition(QtMaterialCheckable::LabelBeforeIcon);
        // A fixed width makes the right-hand positions computable: the icon spans 200 - 34 = 166
        // to 190, whatever the font.
        box->resize(200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage image = renderWidget(box, kBackground);
        const QList<int> white = columnsWith(image, Qt::white);
        QVERIFY(!white.isEmpty());
        QVERIFY2(white.first() >= 4 && white.first() <= 7, qPrintable(QString::number(white.first())));
        // The outline ends 3 pixels inside the 24-pixel icon.
        QVERIFY2(qAbs(white.last() - (200 - 14)) <= 1, qPrintable(QString::number(white.last())));
        // The outline's left edge: 166 + 3 = 169, at half the height.
        QVERIFY2(sameColor(image.pixelColor(200 - 34 + 3, 20), Qt::white, 8),
                 describe(image.pixelColor(200 - 34 + 3, 20)));

        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(180, 20));
        // The icon's centre is 178, plus the margin of 8 makes 186. The click at 180 would give
        // 188, so this shows that the ripple starts from the icon and not from the mouse.
        QCOMPARE(overlayOf(&window)->ripples().first()->center(), QPoint(200 - 14, 28));
    }

    // A release outside the box is not a click: no toggle, no ripple.
    void releaseOutside()
    {
        QWidget window;
        window.resize(400, 100);
        auto* box = new QtMaterialCheckBox(&window);
        box->resize(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The positions are relative to the box, which is 40 wide, so x 300 is far outside it but
        // still within the window.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(box, QPoint(300, 10));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 10));
        QVERIFY(!box->isChecked());
        // Also fails if a ripple were started by the press alone.
        QVERIFY(overlayOf(&window)->ripples().isEmpty());
    }

    // Disabling a checked box turns its mark to the disabled colour at once.
    void disableChecked()
    {
        QtMaterialCheckBox box;
        box.setChecked(true);
        finishAnimations(&box);
        // No finishAnimations follows, so the colour has to change inside this call.
        box.setEnabled(false);
        QCOMPARE(iconOf(&box, true)->color(), kDisabled);
        QVERIFY(!runningAnimation(&box, iconOf(&box, true), "iconSize"));
    }

    // A disabled box checked from code (a tile's title box) drew nothing at all:
    // the mark shows at full size in the disabled colour, and turns blue when enabled.
    void checkWhileDisabled()
    {
        QWidget window;
        auto* box = new QtMaterialCheckBox(&window);
        box->resize(box->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Disabled before it is checked, and after the window is up; startsInButtonState covers
        // the same state set right after construction.
        box->setEnabled(false);
        box->setChecked(true);
        finishAnimations(box);
        QCOMPARE(iconOf(box, true)->iconSize(), 24.0);
        QCOMPARE(iconOf(box, true)->opacity(), 1.0);
        QCOMPARE(iconOf(box, true)->color(), kDisabled);
        // The properties could be right with nothing painted, so the rendered image is checked
        // too.
        QVERIFY(!columnsWith(renderWidget(box, kBackground), kDisabled).isEmpty());

        box->setEnabled(true);
        QCOMPARE(iconOf(box, true)->iconSize(), 24.0);
        QCOMPARE(iconOf(box, true)->color(), kBlue);
    }

    void startsInButtonState_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("color");
        QTest::newRow("unchecked") << false << true << QColor(Qt::white);
        QTest::newRow("checked") << true << true << kBlue;
        // Being disabled wins over the check state: both disabled rows expect the same colour, on
        // whichever icon is shown.
        QTest::newRow("disabled") << false << false << kDisabled;
        QTest::newRow("disabled, checked") << true << false << kDisabled;
    }
    // The machine starts after the constructor: a state set from code before it
    // runs is still the one shown.
    void startsInButtonState()
    {
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(QColor, color);
        QtMaterialCheckBox box;
        // Disabling blocks user input but not setChecked, so the order of these two calls does not
        // stop the box from being checked.
        box.setEnabled(enabled);
        box.setChecked(checked);
        finishAnimations(&box);
        QtMaterialCheckableIcon* shown = iconOf(&box, checked);
        QCOMPARE(shown->opacity(), 1.0);
        QCOMPARE(iconOf(&box, !checked)->opacity(), 0.0);
        QCOMPARE(iconOf(&box, true)->iconSize(), checked ? 24.0 : 0.0);
        QCOMPARE(shown->color(), color);

        // And it follows the button from there.
        box.setChecked(!checked);
        finishAnimations(&box);
        QCOMPARE(iconOf(&box, !checked)->opacity(), 1.0);
        // Here checked still holds the row's starting value, so the expectation is reversed: a row
        // that began checked ends at 0.
        QCOMPARE(iconOf(&box, true)->iconSize(), checked ? 0.0 : 24.0);
    }

    // Radio buttons of one parent exclude each other and swap ring and dot in 250 ms.
    void radioExclusive()
    {
        QWidget window;
        auto* a = new QtMaterialRadioButton(QStringLiteral("A"), &window);
        auto* b = new QtMaterialRadioButton(QStringLiteral("B"), &window);
        b->move(0, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(iconOf(a, true)->iconSize(), 0.0);
        QCOMPARE(iconOf(a, false)->iconSize(), 24.0);

        QTest::mouseClick(a, Qt::LeftButton);
        // Button a must be fully checked first, or its return to the unchecked look below would
        // prove nothing.
        finishAnimations(&window);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!a->isChecked());
        QVERIFY(b->isChecked());

        // Default animations apply to property changes in the machine's transitions unless a
        // transition brings its own for that property. The count is checked so that an added or
        // lost one is noticed.
        const QList<QAbstractAnimation*> defaults = b->findChild<QStateMachine*>()->defaultAnimations();
        QCOMPARE(defaults.size(), 4);
        for (QAbstractAnimation* animation : defaults)
            QCOMPARE(animation->duration(), 250);

        finishAnimations(&window);
        QCOMPARE(iconOf(b, true)->iconSize(), 24.0);
        QCOMPARE(iconOf(b, false)->iconSize(), 0.0);
        QCOMPARE(iconOf(b, false)->opacity(), 0.0);
        QCOMPARE(iconOf(a, true)->iconSize(), 0.0);
        QCOMPARE(iconOf(a, false)->iconSize(), 24.0);
        QCOMPARE(iconOf(a, false)->opacity(), 1.0);
        QCOMPARE(iconOf(b, true)->color(), kBlue);
    }

    // One explicit colour stops theme use; colours left unset still come from the theme.
    void explicitColors()
    {
        QtMaterialCheckBox box;
        QVERIFY(box.useThemeColors());
        box.setCheckedColor(Qt::red);
        QVERIFY(!box.useThemeColors());
        QCOMPARE(box.checkedColor(), QColor(Qt::red));
        QCOMPARE(box.uncheckedColor(), QColor(Qt::white));
        QCOMPARE(box.disabledColor(), kDisabled);
        box.setChecked(true);
        finishAnimations(&box);
        QCOMPARE(iconOf(&box, true)->color(), QColor(Qt::red));
        // Overrides the red set above and recolours the icon at once, with no animation to wait
        // for.
        box.setUseThemeColors(true);
        QCOMPARE(box.checkedColor(), kBlue);
        QCOMPARE(iconOf(&box, true)->color(), kBlue);
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestMaterialCheckable)
#include "tst_materialcheckable.moc"
