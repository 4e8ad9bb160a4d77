/*
 * Runs a checkable button as a state machine with one state for each pair of checked and enabled.
 * init() builds two icon widgets, a ripple overlay and the machine; from then on toggled signals
 * and EnabledChange events move between the states, which set the icons' opacity and colour on
 * entry. The colour setters store a value and call setupProperties(), which writes the colours
 * into the states again and recolours the icon on show. The button paints just its text, since the
 * icons are child widgets, while mouse releases add ripples to the overlay beside it.
 */
#include "material/qtmaterialcheckable.h"
#include "material/qtmaterialcheckable_p.h"
#include "material/handlerguard.h"
#include "material/qtmaterialcheckableicon.h"
#include "material/qtmaterialconditiontransition.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"

#include <QEventTransition>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

QtMaterialCheckablePrivate::QtMaterialCheckablePrivate(QtMaterialCheckable* q)
    : q_ptr(q)
{
}

QtMaterialCheckablePrivate::~QtMaterialCheckablePrivate() = default;

// Runs inside the constructor of QtMaterialCheckable, before the body of a subclass constructor,
// so subclasses can rely on the icons, states and transitions made here.
void QtMaterialCheckablePrivate::init()
{
    Q_Q(QtMaterialCheckable);

    checkedIcon = new QtMaterialCheckableIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_check_box_24px.svg")), q);
    uncheckedIcon = new QtMaterialCheckableIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_check_box_outline_blank_24px.svg")), q);

    uncheckedState = new QState;
    checkedState = new QState;
    disabledUncheckedState = new QState;
    disabledCheckedState = new QState;
    labelPosition = QtMaterialCheckable::LabelAfterIcon;
    useThemeColors = true;

    // The ripple spreads around the icon, beyond the checkable's own bounds,
    // so the overlay lives in the parent.
    rippleOverlay = new QtMaterialRippleOverlay;
    if (QWidget* parent = q->parentWidget())
        rippleOverlay->setParent(parent);
    // Lets eventFilter() see the overlay's resizes and put its geometry right.
    rippleOverlay->installEventFilter(q);

    // A button that is not checkable never emits toggled, the signal that the transitions below
    // wait for.
    q->setCheckable(true);
    q->setFont(QtMaterialStyle::instance().themeFont(8));

    stateMachine = new QStateMachine(q);
    stateMachine->addState(uncheckedState);
    stateMachine->addState(checkedState);
    stateMachine->addState(disabledUncheckedState);
    stateMachine->addState(disabledCheckedState);
    // The machine starts from the event loop, after the caller may have checked
    // or disabled the button: it passes through a start state to the state that
    // matches the button at that moment.
    startState = new QState;
    stateMachine->addState(startState);
    stateMachine->setInitialState(startState);
    // The four calls below cover every mix of checked and enabled, and just one condition holds at
    // a time, so the way out of the start state is unambiguous. A button that was checked and then
    // disabled before the event loop ran goes straight to disabledCheckedState.
    auto addStart = [q, this](QState* to, bool checked, bool enabled) {
        auto* transition = new QtMaterialConditionTransition(
            [q, checked, enabled]() { return q->isChecked() == checked && q->isEnabled() == enabled; });
        transition->setTargetState(to);
        startState->addTransition(transition);
    };
    addStart(uncheckedState, false, true);
    addStart(checkedState, true, true);
    addStart(disabledUncheckedState, false, false);
    addStart(disabledCheckedState, true, false);

    // Named after the state it leaves, not the one it leads to: this one runs when the button
    // becomes checked. It is kept in a member so that a subclass can attach animations.
    uncheckedTransition = new QSignalTransition(q, &QAbstractButton::toggled);
    uncheckedTransition->setTargetState(checkedState);
    uncheckedState->addTransition(uncheckedTransition);

    checkedTransition = new QSignalTransition(q, &QAbstractButton::toggled);
    checkedTransition->setTargetState(uncheckedState);
    checkedState->addTransition(checkedTransition);

    // The same event reports both enabling and disabling, so the direction comes from the state
    // the machine is in, which is why each pair needs a transition both ways.
    auto addEnabledChange = [q](QState* from, QState* to) {
        auto* transition = new QEventTransition(q, QEvent::EnabledChange);
        transition->setTargetState(to);
        from->addTransition(transition);
    };
    addEnabledChange(uncheckedState, disabledUncheckedState);
    addEnabledChange(disabledUncheckedState, uncheckedState);
    addEnabledChange(checkedState, disabledCheckedState);
    addEnabledChange(disabledCheckedState, checkedState);

    // Code can still check or uncheck a disabled button. These two transitions keep the machine in
    // step, so that enabling it later leads to the right enabled state.
    auto* toggle = new QSignalTransition(q, &QAbstractButton::toggled);
    toggle->setTargetState(disabledCheckedState);
    disabledUncheckedState->addTransition(toggle);
    toggle = new QSignalTransition(q, &QAbstractButton::toggled);
    toggle->setTargetState(disabledUncheckedState);
    disabledCheckedState->addTransition(toggle);

    checkedState->assignProperty(checkedIcon, "opacity", 1);
    checkedState->assignProperty(uncheckedIcon, "opacity", 0);
    disabledCheckedState->assignProperty(checkedIcon, "opacity", 1);
    disabledCheckedState->assignProperty(uncheckedIcon, "opacity", 0);
    uncheckedState->assignProperty(checkedIcon, "opacity", 0);
    uncheckedState->assignProperty(uncheckedIcon, "opacity", 1);
    disabledUncheckedState->assignProperty(checkedIcon, "opacity", 0);
    disabledUncheckedState->assignProperty(uncheckedIcon, "opacity", 1);

    checkedState->assignProperty(checkedIcon, "color", q->checkedColor());
    // The unchecked icon takes the checked colour as well, so that it blends with the other icon
    // while it fades out.
    checkedState->assignProperty(uncheckedIcon, "color", q->checkedColor());
    // The colours are copied into the states at this point; a later change of colour reaches them
    // only through setupProperties().
    uncheckedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
    disabledUncheckedState->assignProperty(uncheckedIcon, "color", q->disabledColor());
    disabledCheckedState->assignProperty(checkedIcon, "color", q->disabledColor());

    // Until the machine runs, the unchecked look.
    checkedIcon->setOpacity(0);
    uncheckedIcon->setColor(q->uncheckedColor());

    // Not run here: a constructor that ran the event loop would handle a waiting
    // click in the middle of whatever builds the button.
    stateMachine->start();
}

// In the parent's coordinates, like geometry(), which suits an overlay that is a sibling of the
// button. A 40 by 40 button at (100, 50) gives a 56 by 56 overlay at (92, 42).
QRect QtMaterialCheckablePrivate::overlayRect() const
{
    Q_Q(const QtMaterialCheckable);
    return q->geometry().adjusted(-8, -8, 8, 8);
}

QtMaterialCheckable::QtMaterialCheckable(QWidget* parent)
    : QAbstractButton(parent)
    , m_d(new QtMaterialCheckablePrivate(this))
{
    m_d->init();
}

// Takes ownership of d, which must be allocated with new. init() is not virtual, so this runs the
// base version, and a subclass calls its own from its constructor body.
QtMaterialCheckable::QtMaterialCheckable(QtMaterialCheckablePrivate& d, QWidget* parent)
    : QAbstractButton(parent)
    , m_d(&d)
{
    m_d->init();
}

// The QPointer is null if the parent has already deleted the overlay, and the delete then does
// nothing. m_d can still be read here because members are destroyed after this body.
QtMaterialCheckable::~QtMaterialCheckable()
{
    // The overlay sits in the parent; it goes with the button it serves.
    delete m_d->rippleOverlay.data();
}

void QtMaterialCheckable::setLabelPosition(LabelPosition placement)
{
    Q_D(QtMaterialCheckable);
    d->labelPosition = placement;
    update();
}

QtMaterialCheckable::LabelPosition QtMaterialCheckable::labelPosition() const
{
    Q_D(const QtMaterialCheckable);
    return d->labelPosition;
}

void QtMaterialCheckable::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCheckable);
    // The custom colours stay stored while the theme is in use, so switching back to false shows
    // them again.
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    setupProperties();
}

bool QtMaterialCheckable::useThemeColors() const
{
    Q_D(const QtMaterialCheckable);
    return d->useThemeColors;
}

// Leaves theme mode for all four colours at once. If a text colour was set earlier and the theme
// was then switched on, setting the checked colour brings that text colour back too; colours never
// set still come from the theme.
void QtMaterialCheckable::setCheckedColor(const QColor& color)
{
    Q_D(QtMaterialCheckable);
    d->checkedColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::checkedColor() const
{
    Q_D(const QtMaterialCheckable);
    // An invalid QColor counts as not set, so passing one to the setter gives the theme colour
    // even outside theme mode. The other colour getters work the same way.
    if (d->useThemeColors || !d->checkedColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->checkedColor;
}

void QtMaterialCheckable::setUncheckedColor(const QColor& color)
{
    Q_D(QtMaterialCheckable);
    d->uncheckedColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::uncheckedColor() const
{
    Q_D(const QtMaterialCheckable);
    if (d->useThemeColors || !d->uncheckedColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->uncheckedColor;
}

void QtMaterialCheckable::setTextColor(const QColor& color)
{
    Q_D(QtMaterialCheckable);
    d->textColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::textColor() const
{
    Q_D(const QtMaterialCheckable);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->textColor;
}

void QtMaterialCheckable::setDisabledColor(const QColor& color)
{
    Q_D(QtMaterialCheckable);
    d->disabledColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::disabledColor() const
{
    Q_D(const QtMaterialCheckable);
    if (d->useThemeColors || !d->disabledColor.isValid())
        return QtMaterialStyle::instance().themeColor(6);
    return d->disabledColor;
}

void QtMaterialCheckable::setCheckedIcon(const QIcon& icon)
{
    Q_D(QtMaterialCheckable);
    d->checkedIcon->setIcon(icon);
    update();
}

QIcon QtMaterialCheckable::checkedIcon() const
{
    Q_D(const QtMaterialCheckable);
    return d->checkedIcon->icon();
}

void QtMaterialCheckable::setUncheckedIcon(const QIcon& icon)
{
    Q_D(QtMaterialCheckable);
    d->uncheckedIcon->setIcon(icon);
    update();
}

QIcon QtMaterialCheckable::uncheckedIcon() const
{
    Q_D(const QtMaterialCheckable);
    return d->uncheckedIcon->icon();
}

QSize QtMaterialCheckable::sizeHint() const
{
    if (text().isEmpty())
        return QSize(40, 40);
    // The label starts at 48 when it follows the icon, which leaves 4 pixels after it: a text 60
    // pixels wide asks for 112 by 40.
    return QSize(fontMetrics().size(Qt::TextShowMnemonic, text()).width() + 52, 40);
}

bool QtMaterialCheckable::event(QEvent* event)
{
    Q_D(QtMaterialCheckable);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // init() makes both icons together, so one test serves for the two. Each covers the whole
        // button and works out its own drawing position.
        if (d->checkedIcon) {
            d->checkedIcon->setGeometry(rect());
            d->uncheckedIcon->setGeometry(rect());
        }
        if (d->rippleOverlay)
            d->rippleOverlay->setGeometry(d->overlayRect());
        break;
    case QEvent::ParentChange:
        // A button built without a parent gets its overlay attached here, once it is put into one.
        if (QWidget* parent = parentWidget()) {
            if (d->rippleOverlay)
                d->rippleOverlay->setParent(parent);
        }
        break;
    case QEvent::StyleChange:
        // The theme colours may differ after a style change, and the states hold copies of the old
        // ones.
        setupProperties();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

// Setting the geometry sends another Resize through this filter if the size changes, but by then
// the overlay already has the right rectangle and the second call changes nothing.
bool QtMaterialCheckable::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialCheckable);
    // Keep the overlay on the checkable, not on the whole parent.
    if (event->type() == QEvent::Resize && d->rippleOverlay && watched == d->rippleOverlay)
        d->rippleOverlay->setGeometry(d->overlayRect());
    return QAbstractButton::eventFilter(watched, event);
}

void QtMaterialCheckable::mouseReleaseEvent(QMouseEvent* event)
{
    Q_D(QtMaterialCheckable);

    // The base handler emits clicked and toggled, and a slot may delete this button. Nothing of
    // the object may be touched after this call unless it returned true.
    if (!outlivesHandlers(this, event, [this, event] { QAbstractButton::mouseReleaseEvent(event); }))
        return;
    // QAbstractButton ignores a release of another mouse button, one without a press before it and
    // one outside the button; none of these gets a ripple.
    if (!event->isAccepted() || !d->rippleOverlay)
        return;

    // The centre of the icon; the overlay starts 8 pixels left of and above us.
    const QPoint center = d->labelPosition == LabelAfterIcon ? QPoint(28, 28)
                                                             : QPoint(width() - 14, 28);
    auto* ripple = new QtMaterialRipple(center);
    ripple->radiusAnimation()->setEndValue(22);
    // The base handler has already toggled the button, so the ripple takes the colour of the new
    // state.
    ripple->setColor(isChecked() ? checkedColor() : uncheckedColor());
    if (isChecked())
        ripple->opacityAnimation()->setStartValue(1);
    d->rippleOverlay->addRipple(ripple);
}

void QtMaterialCheckable::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialCheckable);

    QPainter painter(this);
    painter.setPen(isEnabled() ? textColor() : disabledColor());

    const QFontMetrics metrics = fontMetrics();
    const int h = metrics.height();
    // The baseline that centres the line of text: with a height of 40, a font height of 16 and a
    // descent of 4 it is 16 + 12 - 4 = 24.
    const int y = h + (height() - h) / 2 - metrics.descent();
    painter.drawText(d->labelPosition == LabelAfterIcon ? 48 : 4, y, text());
}

// Must run after every change that affects a colour. Assigning the same property of the same
// object again replaces the earlier value, so repeated calls do not pile up.
void QtMaterialCheckable::setupProperties()
{
    Q_D(QtMaterialCheckable);
    // There are no states to write to until init() has created them along with the machine.
    if (!d->stateMachine)
        return;

    d->checkedState->assignProperty(d->checkedIcon, "color", checkedColor());
    d->checkedState->assignProperty(d->uncheckedIcon, "color", checkedColor());
    d->uncheckedState->assignProperty(d->uncheckedIcon, "color", uncheckedColor());
    d->disabledUncheckedState->assignProperty(d->uncheckedIcon, "color", disabledColor());
    d->disabledCheckedState->assignProperty(d->checkedIcon, "color", disabledColor());

    // A state applies its values only when it is entered, so the state the button is in now needs
    // its icon coloured by hand. Without this a new colour would not show until the next toggle.
    if (!isEnabled()) {
        d->checkedIcon->setColor(disabledColor());
        d->uncheckedIcon->setColor(disabledColor());
    } else if (isChecked()) {
        d->checkedIcon->setColor(checkedColor());
    } else {
        d->uncheckedIcon->setColor(uncheckedColor());
    }
    update();
}
