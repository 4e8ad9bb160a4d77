/*
 * Drives the label and the icon button with synthetic mouse input and checks the signals,
 * geometry, fonts, colours and pixels that result. The press tests replay scripted mouse steps
 * through one helper and count signals, while the geometry tests press once and then look up the
 * ripple overlay among the window's children. That lookup works only after a press, because the
 * overlay does not exist before it. Tests that depend on placement show their window and wait for
 * exposure before sending input. The paint tests render a widget into an image and probe single
 * pixels.
 */
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

// QTest keeps each data column as a metatype value, so the enum is declared here, at global scope,
// for use as a column type in pressed_data().
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// One scripted mouse action; pos is in the coordinates of the widget it is played on and may lie
// outside that widget.
struct Step
{
    enum Kind { Press, Move, Release } kind;
    QPoint pos;
};

// Plays the steps in order with the same button throughout. Every event goes straight to the given
// widget, so a point outside its rectangle still reaches it, as it would while a button is held.
void play(QWidget* widget, Qt::MouseButton button, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Press:
            QTest::mousePress(widget, button, {}, step.pos);
            break;
        case Step::Move: {
            // A move changes no button, hence NoButton as the cause, but it must report the held
            // one in the buttons state, or the widget would see a plain hover instead of a drag.
            QMouseEvent move(QEvent::MouseMove, step.pos, widget->mapToGlobal(step.pos),
                             Qt::NoButton, button, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
            break;
        }
        case Step::Release:
            QTest::mouseRelease(widget, button, {}, step.pos);
            break;
        }
    }
}

} // namespace

// Placed after the closing brace of the unnamed namespace because the macro specialises a template
// at global scope, and it needs Step to be complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestMaterialLabel : public QObject
{
    Q_OBJECT

private slots:
    void pressed_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("emitted");
        // Both points are chosen for the 200 x 40 label made in pressed(): x 20 is inside, x 250
        // is 50 pixels past the right half's edge at 200. Changing the label's size can invalidate
        // the rows.
        const QPoint in(20, 10);
        const QPoint out(250, 10);
        QTest::newRow("click inside") << Qt::LeftButton
            << QList<Step>{{Step::Press, in}, {Step::Release, in}} << 1;
        // Leaving cancels the press for good: although the release lands inside again, the
        // expected count stays 0.
        QTest::newRow("out and back in") << Qt::LeftButton
            << QList<Step>{{Step::Press, in}, {Step::Move, out}, {Step::Move, in}, {Step::Release, in}} << 0;
        QTest::newRow("release outside") << Qt::LeftButton
            << QList<Step>{{Step::Press, in}, {Step::Release, out}} << 0;
        QTest::newRow("right button") << Qt::RightButton
            << QList<Step>{{Step::Press, in}, {Step::Release, in}} << 0;
        QTest::newRow("move inside keeps the press") << Qt::LeftButton
            << QList<Step>{{Step::Press, in}, {Step::Move, QPoint(150, 20)}, {Step::Release, in}} << 1;
    }
    // signalsPressed only for a left press and release both inside, without leaving.
    void pressed()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QList<Step>, steps);
        QFETCH(int, emitted);

        QWidget window;
        auto* label = new QtMaterialLabel(QStringLiteral("Home"), &window);
        label->setFixedSize(200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy has to be connected before play(), since the signal is emitted while the steps
        // are being delivered.
        QSignalSpy spy(label, &QtMaterialLabel::signalsPressed);

        play(label, button, steps);
        QCOMPARE(spy.count(), emitted);
        // Every press shows a ripple, whichever the button.
        QCOMPARE(window.findChild<QtMaterialRippleOverlay*>()->ripples().size(), 1);
    }

    // The overlay is twice the label, centred on it; the ripple grows to the label's width.
    void rippleGeometry()
    {
        QWidget window;
        window.resize(600, 400);
        auto* label = new QtMaterialLabel(QStringLiteral("Home"), &window);
        label->setGeometry(100, 50, 200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The overlay comes with the first press.
        QVERIFY(!window.findChild<QtMaterialRippleOverlay*>());
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        auto* overlay = window.findChild<QtMaterialRippleOverlay*>();
        QVERIFY(overlay->isVisible());
        // x1 100, x2 299, cx 199: left 199 - 399/2; y1 50, y2 89, cy 69: top 69 - 79/2.
        QCOMPARE(overlay->geometry(), QRect(0, 30, 400, 80));
        QtMaterialRipple* ripple = overlay->ripples().first();
        // The press was at (5, 5), yet the ripple starts at the middle of the 400 x 80 overlay,
        // that is (400/2, 80/2).
        QCOMPARE(ripple->center(), QPoint(200, 40));
        QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), 200.0);
        QCOMPARE(ripple->brush().color(), QColor(Qt::black));
        QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.5);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
        // It follows the label and stays right above it, under later siblings.
        label->move(120, 50);
        // Moving the label 20 to the right shifts the overlay's left edge from 0 to 20: x1 120, x2
        // 319, cx 219, less 399/2 = 199.
        QCOMPARE(overlay->geometry(), QRect(20, 30, 400, 80));
        // Sibling order in children() is also the stacking order, so an index one above the
        // label's means painted directly over it. The list is a live reference, not a copy.
        const QObjectList& order = window.children();
        QCOMPARE(order.indexOf(overlay), order.indexOf(label) + 1);

        // A label given its parent later ripples there too, and takes its overlay along when deleted.
        auto* late = new QtMaterialLabel(QStringLiteral("late"));
        QVERIFY(!late->parentWidget());
        late->setParent(&window);
        late->setGeometry(10, 10, 20, 20);
        late->show();
        QTest::mousePress(late, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.findChildren<QtMaterialRippleOverlay*>().size(), 2);
        // The late label joined the window last and its overlay follows it, so the last overlay
        // found is the late one.
        QtMaterialRippleOverlay* lateOverlay = window.findChildren<QtMaterialRippleOverlay*>().last();
        QCOMPARE(window.children().indexOf(lateOverlay), window.children().indexOf(late) + 1);
        delete late;
        // No events are processed after the delete, so the overlay has to go together with its
        // label, not at some later turn of the event loop.
        QCOMPARE(window.findChildren<QtMaterialRippleOverlay*>().size(), 1);
    }

    // A label pressed after later siblings were made gets its overlay right above
    // itself, so a ripple never paints over the widgets made after it.
    void overlayBelowLaterSiblings()
    {
        QWidget window;
        window.resize(400, 200);
        auto* label = new QtMaterialLabel(QStringLiteral("Home"), &window);
        label->setGeometry(10, 10, 100, 40);
        auto* later = new QWidget(&window);
        later->setGeometry(50, 20, 100, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        auto* overlay = window.findChild<QtMaterialRippleOverlay*>();
        // The overlay is created by the press, after the later widget, and would by default be
        // stacked on top of it. The two index checks require it to sit between the label and that
        // widget.
        const QObjectList& order = window.children();
        QVERIFY(order.indexOf(label) < order.indexOf(overlay));
        QVERIFY(order.indexOf(overlay) < order.indexOf(later));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Fonts and colours: slot 8 and white by default, explicit colour wins over the theme.
    void fontAndColor()
    {
        QtMaterialLabel plain(QStringLiteral("x"));
        QVERIFY(sameFont(plain.font(), QtMaterialStyle::instance().themeFont(8)));
        QCOMPARE(plain.palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QVERIFY(plain.sizePolicy().hasWidthForHeight());

        QtMaterialLabel big(QStringLiteral("x"), 4);
        QCOMPARE(big.fontStyle(), 4);
        QCOMPARE(big.font().pointSize(), 24);

        plain.setColor(Qt::red);
        // Both groups are read explicitly, because color(role) alone looks only at the palette's
        // current group and would miss a colour set for one group.
        QCOMPARE(plain.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(plain.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red));
        plain.setUseThemeColors(true);
        QCOMPARE(plain.color(), QColor(Qt::white));
        QCOMPARE(plain.palette().color(QPalette::WindowText), QColor(Qt::white));

        // A new style puts back the label's own font and colour.
        plain.setFont(QFont(QStringLiteral("Serif"), 40));
        QPalette other = plain.palette();
        other.setColor(QPalette::WindowText, Qt::green);
        plain.setPalette(other);
        // Setting even the application's own style sends the label a style change event, which is
        // what makes it restore the font and colour overwritten above.
        plain.setStyle(QApplication::style());
        QVERIFY(sameFont(plain.font(), QtMaterialStyle::instance().themeFont(8)));
        QCOMPARE(plain.palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void iconButtonPaint_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("expected");
        QColor disabled(Qt::black);
        disabled.setAlphaF(0.26);
        QTest::newRow("enabled white") << true << QColor(Qt::white);
        QTest::newRow("disabled falls back to slot 12") << false << disabled;
    }
    // The icon in one flat colour, centred; its size hint is its icon size.
    void iconButtonPaint()
    {
        QFETCH(bool, enabled);
        QFETCH(QColor, expected);

        QtMaterialIconButton button(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
        button.setColor(Qt::white);
        QCOMPARE(button.sizeHint(), button.iconSize());
        QCOMPARE(button.iconSize(), QSize(24, 24));
        // The widget is larger than its 24 x 24 icon on purpose: the icon starts at (40 - 24) / 2
        // = 8 and covers pixels 8 to 31. So (20, 10) is within the icon but between the arms of
        // the cross, and (4, 4) is outside the icon.
        button.resize(40, 40);
        button.setEnabled(enabled);

        const QImage image = renderWidget(&button);
        // The cross's centre sits at the centre of the 40 x 40 area.
        QVERIFY2(sameColor(image.pixelColor(20, 20), expected, 3), describe(image.pixelColor(20, 20)));
        QCOMPARE(image.pixelColor(20, 10).alpha(), 0);
        QCOMPARE(image.pixelColor(4, 4).alpha(), 0);
    }

    // A null icon paints nothing, yet a press still ripples at the icon's size.
    void iconButtonNullIcon()
    {
        QWidget window;
        auto* button = new QtMaterialIconButton(QIcon(), &window);
        button->setGeometry(10, 10, 30, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = renderWidget(button);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y).alpha(), 0);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        auto* overlay = window.findChild<QtMaterialRippleOverlay*>();
        // Twice the 30 x 30 button, centred on it: x1 10, x2 39, cx 24, so left is 24 - 59/2 = -5,
        // and the same for top. A negative origin is expected here.
        QCOMPARE(overlay->geometry(), QRect(-5, -5, 60, 60));
        QCOMPARE(overlay->ripples().size(), 1);
        QCOMPARE(overlay->ripples().first()->radiusAnimation()->endValue().toReal(),
                 qreal(button->iconSize().width()));
    }
};

// Supplies main() with a QApplication, which widgets need. The include below it brings in the moc
// output, required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMaterialLabel)
#include "tst_materiallabel.moc"
