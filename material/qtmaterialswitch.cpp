/*
 * Builds an on/off switch from a track, a thumb and a ripple overlay, and lets a two-state machine
 * move them. A toggle of the button drives the machine: the state it enters assigns shift and
 * colours, and the transition's animations carry thumb and track there. The setters of the part
 * colours store a value, leave theme mode and run setupProperties(), which refreshes the values
 * held by the states. The switch draws its own label, looking its colour up at paint time. init()
 * is separate from the private constructor because it calls back into the switch, whose event()
 * already needs m_d.
 */
#include "material/qtmaterialswitch.h"
#include "material/machinestart.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialswitch_p.h"
#include "material/qtmaterialswitchrippleoverlay.h"
#include "material/qtmaterialswitchthumb.h"
#include "material/qtmaterialswitchtrack.h"

#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

QtMaterialSwitchPrivate::QtMaterialSwitchPrivate(QtMaterialSwitch* q)
    : q_ptr(q)
{
}

QtMaterialSwitchPrivate::~QtMaterialSwitchPrivate() = default;

void QtMaterialSwitchPrivate::init()
{
    Q_Q(QtMaterialSwitch);

    track = new QtMaterialSwitchTrack(q);
    thumb = new QtMaterialSwitchThumb(q);
    rippleOverlay = new QtMaterialSwitchRippleOverlay(thumb, track, q);
    // Without a parent the overlay has none either, and showing it would open a window of its own.
    // event() shows it once the switch gets a parent.
    if (q->parentWidget())
        rippleOverlay->show();
    stateMachine = new QStateMachine(q);
    offState = new QState;
    onState = new QState;
    orientation = Qt::Horizontal;
    useThemeColors = true;

    q->setFont(QtMaterialStyle::instance().themeFont(8));
    q->setCheckable(true);
    q->setChecked(false);
    q->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum));

    stateMachine->addState(offState);
    stateMachine->addState(onState);
    stateMachine->setInitialState(offState);

    offState->assignProperty(thumb, "shift", 0.0);
    onState->assignProperty(thumb, "shift", 1.0);

    // The animations get no end values: each runs from the property's present value to the one
    // assigned by the target state. The colours take 150 ms and the slide 200 ms, so the colours
    // settle first.
    const auto addAnimations = [this](QSignalTransition* transition) {
        auto* shift = new QPropertyAnimation(thumb, "shift", stateMachine);
        shift->setDuration(200);
        shift->setEasingCurve(QEasingCurve::OutQuad);
        transition->addAnimation(shift);

        auto* trackColor = new QPropertyAnimation(track, "trackColor", stateMachine);
        trackColor->setDuration(150);
        transition->addAnimation(trackColor);

        auto* thumbColor = new QPropertyAnimation(thumb, "thumbColor", stateMachine);
        thumbColor->setDuration(150);
        transition->addAnimation(thumbColor);
    };
    // Both transitions ignore the argument of toggled. The machine agrees with isChecked() because
    // it starts in offState with the button unchecked and changes state once per toggle.
    addAnimations(offState->addTransition(q, &QAbstractButton::toggled, onState));
    addAnimations(onState->addTransition(q, &QAbstractButton::toggled, offState));

    // The states must hold their colours before the machine enters the initial one.
    setupProperties();

    startMachineNow(stateMachine);
}

// The states keep copies of the colours, not a link to the getters, so this has to run again
// whenever a colour or the theme changes. Assigning the same property again replaces the state's
// earlier value.
void QtMaterialSwitchPrivate::setupProperties()
{
    Q_Q(QtMaterialSwitch);

    if (q->isEnabled()) {
        // Mid-slide the running animations own the live colours.
        const qreal shift = thumb->shift();
        // qFuzzyCompare() is relative and cannot match against 0, so the test for off compares 1 +
        // shift with 1 instead.
        if (qFuzzyCompare(shift, 1)) {
            thumb->setThumbColor(q->activeColor());
            track->setTrackColor(q->activeColor().lighter(110));
        } else if (qFuzzyCompare(1 + shift, 1)) {
            thumb->setThumbColor(q->inactiveColor());
            track->setTrackColor(q->trackColor());
        }
    }

    offState->assignProperty(track, "trackColor", q->trackColor().lighter(110));
    onState->assignProperty(track, "trackColor", q->activeColor().lighter(110));
    offState->assignProperty(thumb, "thumbColor", q->inactiveColor());
    onState->assignProperty(thumb, "thumbColor", q->activeColor());

    q->update();
}

QtMaterialSwitch::QtMaterialSwitch(QWidget* parent)
    : QAbstractButton(parent)
    , m_d(new QtMaterialSwitchPrivate(this))
{
    m_d->init();
}

QtMaterialSwitch::QtMaterialSwitch(Qt::Orientation orientation, QWidget* parent)
    : QtMaterialSwitch(parent)
{
    setOrientation(orientation);
}

// If the parent has already deleted the overlay, the QPointer is null and the delete does nothing.
QtMaterialSwitch::~QtMaterialSwitch()
{
    // The overlay sits in the parent and watches it; it must not outlive
    // the switch, thumb and track it reads.
    delete m_d->rippleOverlay.data();
}

// Own colours stay stored while the theme is in use, so passing false later brings them back.
void QtMaterialSwitch::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSwitch);
    d->useThemeColors = value;
    d->setupProperties();
}

bool QtMaterialSwitch::useThemeColors() const
{
    Q_D(const QtMaterialSwitch);
    return d->useThemeColors;
}

namespace {

// An own colour counts only outside theme mode and only if it is valid. After setActiveColor(red)
// on a new switch, theme mode is off and activeColor() gives red, while inactiveColor() was never
// set and still resolves to theme slot 10.
QColor resolved(bool useTheme, const QColor& own, int slot)
{
    if (useTheme || !own.isValid())
        return QtMaterialStyle::instance().themeColor(slot);
    return own;
}

} // namespace

void QtMaterialSwitch::setDisabledColor(const QColor& color)
{
    Q_D(QtMaterialSwitch);
    d->disabledColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::disabledColor() const
{
    Q_D(const QtMaterialSwitch);
    return resolved(d->useThemeColors, d->disabledColor, 12);
}

void QtMaterialSwitch::setActiveColor(const QColor& color)
{
    Q_D(QtMaterialSwitch);
    d->activeColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::activeColor() const
{
    Q_D(const QtMaterialSwitch);
    return resolved(d->useThemeColors, d->activeColor, 0);
}

void QtMaterialSwitch::setInactiveColor(const QColor& color)
{
    Q_D(QtMaterialSwitch);
    d->inactiveColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::inactiveColor() const
{
    Q_D(const QtMaterialSwitch);
    return resolved(d->useThemeColors, d->inactiveColor, 10);
}

void QtMaterialSwitch::setTrackColor(const QColor& color)
{
    Q_D(QtMaterialSwitch);
    d->trackColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::trackColor() const
{
    Q_D(const QtMaterialSwitch);
    return resolved(d->useThemeColors, d->trackColor, 6);
}

void QtMaterialSwitch::setTextColor(const QColor& color)
{
    Q_D(QtMaterialSwitch);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSwitch::textColor() const
{
    Q_D(const QtMaterialSwitch);
    return resolved(d->useThemeColors, d->textColor, 8);
}

void QtMaterialSwitch::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialSwitch);
    if (d->orientation == orientation)
        return;
    d->orientation = orientation;
    // The two orientations have different size hints, so the parent's layout has to ask again.
    updateGeometry();
}

Qt::Orientation QtMaterialSwitch::orientation() const
{
    Q_D(const QtMaterialSwitch);
    return d->orientation;
}

// Reserves the track's box plus the label's width. A label 30 px wide gives 94 x 48 when
// horizontal and 78 x 64 when vertical.
QSize QtMaterialSwitch::sizeHint() const
{
    Q_D(const QtMaterialSwitch);
    const int w = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text()).width();
    return d->orientation == Qt::Horizontal ? QSize(w + 64, 48) : QSize(w + 48, 64);
}

bool QtMaterialSwitch::event(QEvent* event)
{
    Q_D(QtMaterialSwitch);
    switch (event->type()) {
    case QEvent::ParentChange:
        if (QWidget* parent = parentWidget()) {
            if (d->rippleOverlay) {
                // setParent() hides a widget, so show() must follow even if the overlay was
                // visible before.
                d->rippleOverlay->setParent(parent);
                d->rippleOverlay->show();
            }
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
        // The parts have fixed sizes, whatever size the switch gets. The thumb's box is 16 px
        // longer than it is wide, and that difference is the distance the knob travels.
        if (d->orientation == Qt::Horizontal) {
            d->track->setGeometry(0, 0, 64, 48);
            d->thumb->setGeometry(8, 8, 48, 32);
        } else {
            d->track->setGeometry(0, 0, 48, 64);
            d->thumb->setGeometry(8, 8, 32, 48);
        }
        break;
    // Two tests are enough, as init() creates the track before the thumb and onState directly
    // after offState.
    case QEvent::StyleChange:
        // Also reached while the set-up is still building the parts.
        if (d->thumb && d->offState)
            d->setupProperties();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void QtMaterialSwitch::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialSwitch);
    QPainter painter(this);
    painter.setPen(isEnabled() ? textColor() : disabledColor());

    const QFontMetrics metrics(font());
    const int m = metrics.height();
    const int x = d->orientation == Qt::Horizontal ? 64 : 48;
    // drawText() takes the baseline, not the top. With a height of 48, a font height of 16 and a
    // descent of 4, y is 16 + 16 - 4 = 28.
    const int y = m + (height() - m) / 2 - metrics.descent();
    painter.drawText(x, y, text());
}
