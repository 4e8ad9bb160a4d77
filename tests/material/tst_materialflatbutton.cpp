#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialflatbuttonstatemachine.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QState>
#include <QtTest>

Q_DECLARE_METATYPE(Material::ButtonType)
Q_DECLARE_METATYPE(Material::Role)

namespace {

const QColor kBlue("#2196f3");
const QColor kOrange("#ff9800");
const QColor kNearBlack("#212121");

QColor translucentBlack()
{
    QColor c(Qt::black);
    c.setAlphaF(0.26);
    return c;
}

QtMaterialFlatButtonStateMachine* machineOf(QtMaterialFlatButton* button)
{
    return button->findChild<QtMaterialFlatButtonStateMachine*>();
}

QStateMachine* shadowMachineOf(QtMaterialFlatButton* button)
{
    const QList<QStateMachine*> machines = button->findChildren<QStateMachine*>(QString(), Qt::FindDirectChildrenOnly);
    for (QStateMachine* machine : machines)
        if (!qobject_cast<QtMaterialFlatButtonStateMachine*>(machine))
            return machine;
    return nullptr;
}

bool inState(QStateMachine* machine, QAbstractState* state)
{
    return machine->configuration().contains(state);
}

// The first column, from the left, that holds a pixel near colour.
int firstColumnWith(const QImage& image, const QColor& color, int tolerance = 60)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                return x;
    return -1;
}

// Says when its destructor has begun: what the machines do after that, they do to a
// button whose private data is going or gone.
class DyingButton : public QtMaterialFlatButton
{
public:
    explicit DyingButton(bool* dying)
        : QtMaterialFlatButton(QStringLiteral("B"), 7)
        , m_dying(dying)
    {
    }
    ~DyingButton() override { *m_dying = true; }

private:
    bool* const m_dying;
};

// Two raised buttons in a window: the second, under test, shows its halo; the first
// holds the focus once the window is shown.
struct FocusPair
{
    QWidget window;
    QtMaterialFlatButton* const other;
    QtMaterialFlatButton* const button;

    explicit FocusPair(QtMaterialFlatButton* tested = nullptr)
        : other(new QtMaterialFlatButton(QStringLiteral("A"), 7, &window))
        , button(tested ? tested : new QtMaterialFlatButton(QStringLiteral("B"), 7))
    {
        button->setParent(&window);
        button->move(0, 60);
        button->setHaloVisible(true);
    }

    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other->setFocus(Qt::TabFocusReason);
        return true;
    }
};

} // namespace

class TestMaterialFlatButton : public QObject
{
    Q_OBJECT

private slots:
    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<Material::ButtonType>("type");
        QTest::addColumn<Material::Role>("role");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::newRow("0 text neutral") << 0 << Material::TextButton << Material::NeutralRole << kNearBlack << kNearBlack;
        QTest::newRow("1 text primary") << 1 << Material::TextButton << Material::PrimaryRole << kBlue << kBlue;
        QTest::newRow("5 outlined secondary") << 5 << Material::OutlinedButton << Material::SecondaryRole << kOrange << kOrange;
        QTest::newRow("6 raised neutral") << 6 << Material::RaisedButton << Material::NeutralRole << QColor(Qt::white) << kNearBlack;
        QTest::newRow("7 raised primary") << 7 << Material::RaisedButton << Material::PrimaryRole << QColor(Qt::white) << kBlue;
        QTest::newRow("11 filled secondary") << 11 << Material::FilledButton << Material::SecondaryRole << QColor(Qt::white) << kOrange;
        QTest::newRow("-1 ignored") << -1 << Material::TextButton << Material::NeutralRole << kNearBlack << kNearBlack;
        QTest::newRow("12 ignored") << 12 << Material::TextButton << Material::NeutralRole << kNearBlack << kNearBlack;
    }
    // Preset n is type n / 3 and role n % 3; colours follow type and role.
    void presets()
    {
        QFETCH(int, preset);
        QFETCH(Material::ButtonType, type);
        QFETCH(Material::Role, role);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QtMaterialFlatButton button(QStringLiteral("Ok"), preset);
        QCOMPARE(button.type(), type);
        QCOMPARE(button.role(), role);
        QCOMPARE(button.foregroundColor(), foreground);
        QCOMPARE(button.backgroundColor(), background);
        QCOMPARE(button.overlayColor(), foreground);
        QCOMPARE(button.disabledForegroundColor(), translucentBlack());
        QCOMPARE(button.disabledBackgroundColor(), QColor("#e0e0e0"));
        QVERIFY(sameFont(button.font(), QtMaterialStyle::instance().themeFont(10)));
    }

    // Size hints come from the font's own metrics, with and without an icon.
    void sizeHint()
    {
        QtMaterialFlatButton plain(QStringLiteral("Cancel"), 7);
        const QSize text = QFontMetrics(plain.font()).size(Qt::TextSingleLine, QStringLiteral("Cancel"));
        QCOMPARE(plain.sizeHint(), text + QSize(20, 20));

        QtMaterialFlatButton withIcon(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      QStringLiteral("Save"), 7);
        withIcon.setIconSize(QSize(24, 40));
        const QSize saved = QFontMetrics(withIcon.font()).size(Qt::TextSingleLine, QStringLiteral("Save"));
        QCOMPARE(withIcon.sizeHint(), QSize(saved.width() + 24 + 32, qMax(saved.height(), 40) + 20));
    }

    // The usual Ok button: raised, blue, white text, a drop shadow that deepens while pressed.
    void raisedShadow()
    {
        QWidget window;
        auto* button = new QtMaterialFlatButton(QStringLiteral("Ok"), 7, &window);
        button->resize(120, 42);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(button->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->blurRadius(), 7.0);
        QCOMPARE(effect->offset(), QPointF(0, 2));
        QCOMPARE(effect->color(), QColor(0, 0, 0, 75));
        QCOMPARE(button->minimumHeight(), 42);
        QCOMPARE(button->baseOpacity(), 0.3);

        QStateMachine* shadow = shadowMachineOf(button);
        QVERIFY(shadow);
        QTRY_VERIFY(shadow->isRunning());
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        const QList<QAbstractAnimation*> animations = shadow->defaultAnimations();
        QCOMPARE(animations.size(), 2);
        for (QAbstractAnimation* animation : animations)
            QCOMPARE(animation->duration(), 100);
        finishAnimations(shadow);
        QCOMPARE(effect->offset(), QPointF(0, 5));
        QCOMPARE(effect->blurRadius(), 29.0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        finishAnimations(shadow);
        QCOMPARE(effect->offset(), QPointF(0, 2));
        QCOMPARE(effect->blurRadius(), 7.0);
    }

    // Type changes build one shadow, and removing it keeps the minimum height.
    void typeChanges()
    {
        QtMaterialFlatButton button(QStringLiteral("Ok"), 0);
        button.setType(Material::RaisedButton);
        QGraphicsEffect* effect = button.graphicsEffect();
        button.setType(Material::RaisedButton);
        QCOMPARE(button.graphicsEffect(), effect);
        QCOMPARE(button.findChildren<QStateMachine*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);

        button.setType(Material::FilledButton);
        QVERIFY(!button.graphicsEffect());
        QVERIFY(!shadowMachineOf(&button));
        QCOMPARE(button.minimumHeight(), 42);
    }

    // A red background leaves the text white: the foreground still comes from the theme.
    void redBackground()
    {
        QWidget window;
        auto* button = new QtMaterialFlatButton(QStringLiteral("Delete"), 7, &window);
        button->setBackgroundColor(QColor("#e35151"));
        QVERIFY(!button->useThemeColors());
        QCOMPARE(button->foregroundColor(), QColor(Qt::white));
        button->resize(200, 42);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = grabOnScreen(button);
        QCOMPARE(image.pixelColor(5, 21), QColor("#e35151"));
        // The text, in white, well inside the button (the corners show the window behind).
        QVERIFY(firstColumnWith(image.copy(0, 8, 200, 26), Qt::white, 30) > 20);
    }

    void outline_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("rounded") << 3.0 << true;
        QTest::newRow("square corners draw no outline") << 0.0 << false;
    }
    // Outlined buttons: no fill, an outline in the role colour when the corners are rounded.
    void outline()
    {
        QFETCH(qreal, radius);
        QFETCH(bool, outlined);
        QtMaterialFlatButton button(QStringLiteral("Cancel"), 5);
        button.setCornerRadius(radius);
        button.resize(200, 42);
        const QImage image = renderWidget(&button);
        QCOMPARE(image.pixelColor(5, 21).alpha(), 0);
        const QColor edge = image.pixelColor(100, 0);
        QCOMPARE(edge.alpha() > 0, outlined);
        if (outlined)
            QVERIFY2(sameColor(QColor(edge.red(), edge.green(), edge.blue()), kOrange, 4), describe(edge));
    }

    void alignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << int(Qt::AlignLeft) << true;
        QTest::newRow("left and top is not left") << int(Qt::AlignLeft | Qt::AlignTop) << false;
        QTest::newRow("centre") << int(Qt::AlignHCenter) << false;
    }
    // Only exactly AlignLeft puts the text 12 pixels from the left edge.
    void alignment()
    {
        QFETCH(int, alignment);
        QFETCH(bool, left);
        QtMaterialFlatButton button(QStringLiteral("Room"), 9);
        button.setTextAlignment(Qt::Alignment(alignment));
        button.resize(300, 42);
        const QImage image = renderWidget(&button);
        const int first = firstColumnWith(image, Qt::white, 100);
        const int textWidth = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Room"));
        if (left)
            QVERIFY2(first >= 12 && first <= 15, qPrintable(QString::number(first)));
        else
            QVERIFY2(qAbs(first - (300 - textWidth) / 2) <= 3, qPrintable(QString::number(first)));
    }

    void ripple_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<qreal>("fixedRadius");
        QTest::addColumn<QPoint>("center");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("press point, half the width") << int(Material::PressPointRipple) << -1.0 << QPoint(30, 10) << 100.0;
        QTest::newRow("centre") << int(Material::CenterRipple) << -1.0 << QPoint(99, 20) << 100.0;
        QTest::newRow("fixed radius") << int(Material::PressPointRipple) << 20.0 << QPoint(30, 10) << 20.0;
        QTest::newRow("no ripple") << int(Material::NoRipple) << -1.0 << QPoint() << 0.0;
    }
    // Where the ripple starts and how far it spreads.
    void ripple()
    {
        QFETCH(int, style);
        QFETCH(qreal, fixedRadius);
        QFETCH(QPoint, center);
        QFETCH(qreal, radius);
        QtMaterialFlatButton button(QStringLiteral("Ok"), 7);
        button.resize(200, 42);
        button.setRippleStyle(Material::RippleStyle(style));
        if (fixedRadius > 0)
            button.setFixedRippleRadius(fixedRadius);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 10));
        auto* overlay = button.findChild<QtMaterialRippleOverlay*>();
        if (style == Material::NoRipple) {
            QVERIFY(overlay->ripples().isEmpty());
            return;
        }
        QCOMPARE(overlay->ripples().size(), 1);
        QtMaterialRipple* ripple = overlay->ripples().first();
        QCOMPARE(ripple->center(), center);
        QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), radius);
        QCOMPARE(ripple->radiusAnimation()->duration(), 600);
        QCOMPARE(ripple->opacityAnimation()->duration(), 1300);
        QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.35);
        QCOMPARE(ripple->brush().color(), QColor(Qt::white));
        QVERIFY(overlay->hasClipping());
    }

    // Disabled: grey background and no shadow; enabling restores them.
    void disabledRaised()
    {
        QWidget window;
        auto* button = new QtMaterialFlatButton(QStringLiteral("Ok"), 7, &window);
        button->resize(120, 42);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStateMachine* shadow = shadowMachineOf(button);
        QTRY_VERIFY(shadow->isRunning());
        button->setEnabled(false);
        QVERIFY(!button->graphicsEffect()->isEnabled());
        QCOMPARE(grabOnScreen(button).pixelColor(5, 21), QColor("#e0e0e0"));
        button->setEnabled(true);
        QVERIFY(button->graphicsEffect()->isEnabled());
        QCOMPARE(grabOnScreen(button).pixelColor(5, 21), kBlue);
    }

    void shadowAfterEnabledChanges_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Disabled before the event loop started the shadow machine, then enabled.
        QTest::newRow("disabled before start, enabled") << QStringList{"disable", "start", "enable"};
        // Disabled and enabled within one turn of the event loop while the release animates.
        QTest::newRow("one turn, mid-release") << QStringList{"start", "click", "disable", "enable"};
        // The same with a turn of the event loop between, still within the 100 ms animation.
        QTest::newRow("a turn apart, mid-release") << QStringList{"start", "click", "disable", "turn", "enable"};
        // Held down while disabled and enabled: the release never reaches the machine.
        QTest::newRow("while held") << QStringList{"start", "press", "disable", "turn", "enable"};
    }
    // Whatever the enabled state went through, an enabled raised button at rest shows the
    // resting shadow and deepens it on the next press, on the real animation clock (a machine
    // stopped and restarted while its animations ran crashed on that press).
    void shadowAfterEnabledChanges()
    {
        QFETCH(QStringList, steps);
        QWidget window;
        auto* button = new QtMaterialFlatButton(QStringLiteral("Ok"), 7, &window);
        button->resize(120, 42);
        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(button->graphicsEffect());
        QStateMachine* shadow = shadowMachineOf(button);
        for (const QString& step : qAsConst(steps)) {
            if (step == QLatin1String("start")) {
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
            } else if (step == QLatin1String("press")) {
                QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
            } else if (step == QLatin1String("click")) {
                QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
                QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
            } else if (step == QLatin1String("disable")) {
                button->setEnabled(false);
            } else if (step == QLatin1String("enable")) {
                button->setEnabled(true);
            } else if (step == QLatin1String("turn")) {
                QCoreApplication::processEvents();
            }
        }
        QVERIFY(effect->isEnabled());
        QTRY_VERIFY(shadow->isRunning());
        QTRY_COMPARE(effect->offset(), QPointF(0, 2));
        QTRY_COMPARE(effect->blurRadius(), 7.0);

        for (int round = 0; round < 2; ++round) {
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_COMPARE(effect->offset(), QPointF(0, 5));
            QTRY_COMPARE(effect->blurRadius(), 29.0);
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_COMPARE(effect->offset(), QPointF(0, 2));
            QTRY_COMPARE(effect->blurRadius(), 7.0);
        }
    }

    // A focused, hovered button deleted while its animations run: ~QWidget sends focus-out
    // and leave after the button freed its private data, which the machines read when they
    // move, so by then no machine may move any more.
    void destroyedMidAnimation()
    {
        bool dying = false;
        FocusPair pair(new DyingButton(&dying));
        QVERIFY(pair.show());
        QtMaterialFlatButton* button = pair.button;
        QtMaterialFlatButtonStateMachine* machine = machineOf(button);
        QTRY_VERIFY(inState(machine, machine->neutralState()));

        int movesWhileDying = 0;
        const QList<QStateMachine*> machines = button->findChildren<QStateMachine*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(machines.size(), 2);
        for (QStateMachine* each : machines)
            for (QAbstractState* state : each->findChildren<QAbstractState*>())
                connect(state, &QAbstractState::entered, this, [&] { movesWhileDying += dying ? 1 : 0; });

        button->setFocus(Qt::TabFocusReason);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(inState(machine, machine->hoveredFocusedState()));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        QVERIFY(button->hasFocus());
        bool animating = false;
        for (QPropertyAnimation* animation : button->findChildren<QPropertyAnimation*>())
            animating = animating || animation->state() == QAbstractAnimation::Running;
        QVERIFY(animating);

        delete button;
        QCOMPARE(movesWhileDying, 0);
    }

    // A click that gives the focus goes from hovered to pressed, not to hovered-focused.
    void mouseFocusGoesToPressed()
    {
        QWidget window;
        auto* button = new QtMaterialFlatButton(QStringLiteral("Ok"), 7, &window);
        button->resize(120, 42);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Activation hands the focus to the button; park it on the window.
        window.setFocus();
        QtMaterialFlatButtonStateMachine* machine = machineOf(button);
        QTRY_VERIFY(inState(machine, machine->neutralState()));

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(inState(machine, machine->hoveredState()));
        finishAnimations(machine);
        QCOMPARE(machine->overlayOpacity(), 0.3);

        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(button->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(inState(machine, machine->pressedState()));
        QCOMPARE(machine->haloSize(), 4.0);
        QCOMPARE(machine->haloOpacity(), 0.0);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QVERIFY(inState(machine, machine->neutralFocusedState()));
    }

    // Keyboard focus with the pointer elsewhere shows the pulsing halo.
    void keyboardFocusShowsHalo()
    {
        FocusPair pair;
        QVERIFY(pair.show());
        QtMaterialFlatButton* const button = pair.button;
        QtMaterialFlatButtonStateMachine* machine = machineOf(button);

        button->setFocus(Qt::TabFocusReason);
        QVERIFY(inState(machine, machine->neutralFocusedState()));
        finishAnimations(machine);
        QCOMPARE(machine->haloOpacity(), 0.3);
        QCOMPARE(machine->haloSize(), 0.7);

        auto* pulse = machine->findChild<QSequentialAnimationGroup*>();
        QCOMPARE(pulse->loopCount(), -1);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QCOMPARE(pulse->duration(), 1680);
        pulse->setCurrentTime(840);
        QVERIFY(qAbs(machine->haloScaleFactor() - 0.63) < 0.001);
    }

    void idleButtonRunsNoAnimation_data()
    {
        QTest::addColumn<QString>("step");
        // A button nobody touched: a page full of them must not wake the screen.
        QTest::newRow("untouched") << QString();
        // Hover shows the overlay only, no halo to pulse.
        QTest::newRow("hovered") << QStringLiteral("hover");
        // A click takes the focus into the pressed state, whose halo is invisible.
        QTest::newRow("clicked") << QStringLiteral("click");
        // The halo goes with the focus, and so must its pulse.
        QTest::newRow("focus lost") << QStringLiteral("tab away");
    }

    void idleButtonRunsNoAnimation()
    {
        QFETCH(QString, step);
        FocusPair pair;
        QVERIFY(pair.show());
        QtMaterialFlatButton* const other = pair.other;
        QtMaterialFlatButton* const button = pair.button;
        QtMaterialFlatButtonStateMachine* machine = machineOf(button);
        QTRY_VERIFY(inState(machine, machine->neutralState()));
        if (step == QLatin1String("hover")) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button, &enter);
        } else if (step == QLatin1String("click")) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button, &enter);
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
            QCoreApplication::processEvents();
            QVERIFY(inState(machine, machine->pressedState()));
        } else if (step == QLatin1String("tab away")) {
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(inState(machine, machine->neutralFocusedState()));
            other->setFocus(Qt::TabFocusReason);
            QVERIFY(inState(machine, machine->neutralState()));
        }
        // Transitions that are still under way end; whatever runs on after that would run forever.
        finishAnimations(button);
        for (QPropertyAnimation* animation : button->findChildren<QPropertyAnimation*>())
            QVERIFY2(animation->state() != QAbstractAnimation::Running, animation->propertyName().constData());
    }

    // Moving the pointer over a focused button keeps the halo pulsing where it was.
    void pulseKeepsItsPhaseOnHover()
    {
        FocusPair pair;
        QVERIFY(pair.show());
        QtMaterialFlatButton* const button = pair.button;
        QtMaterialFlatButtonStateMachine* machine = machineOf(button);
        button->setFocus(Qt::TabFocusReason);
        auto* pulse = machine->findChild<QSequentialAnimationGroup*>();
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        pulse->setCurrentTime(500);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(inState(machine, machine->hoveredFocusedState()));
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(pulse->currentTime() >= 500);
    }

    // A checkable button fills over 200 ms when clicked checked, and empties when clicked again.
    void checkedFill()
    {
        QtMaterialFlatButton button(QStringLiteral("Ok"), 1);
        button.resize(100, 40);
        button.setCheckable(true);
        QtMaterialFlatButtonStateMachine* machine = machineOf(&button);
        QTRY_VERIFY(inState(machine, machine->uncheckedState()));

        machine->syncCheckedState();
        QCoreApplication::processEvents();
        QVERIFY(inState(machine, machine->uncheckedState()));

        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        QCoreApplication::processEvents();
        QVERIFY(inState(machine, machine->checkedState()));
        QPropertyAnimation* fill = nullptr;
        for (QPropertyAnimation* animation : machine->findChildren<QPropertyAnimation*>())
            if (animation->propertyName() == "checkedOverlayProgress" && animation->state() == QAbstractAnimation::Running)
                fill = animation;
        QVERIFY(fill);
        QCOMPARE(fill->duration(), 200);
        finishAnimations(machine);
        QCOMPARE(machine->checkedOverlayProgress(), 1.0);
        // Checked text button: fill from the top in the foreground at 45 %, text white.
        const QImage image = renderWidget(&button);
        QVERIFY2(image.pixelColor(2, 20).alpha() > 100, describe(image.pixelColor(2, 20)));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(inState(machine, machine->uncheckedState()));
        finishAnimations(machine);
        QCOMPARE(machine->checkedOverlayProgress(), 0.0);
    }
};

QTEST_MAIN(TestMaterialFlatButton)
#include "tst_materialflatbutton.moc"
