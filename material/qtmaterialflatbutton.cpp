/*
 * Implements a themed push button that paints itself. Changes of preset, type or role are written
 * to the private data and passed on with applyStateProperties(), while the colour setters just
 * store and repaint. Painting reads the overlay and halo opacities, the halo size and the checked
 * progress from the state machine, then draws background, halo and foreground in that order. The
 * raised type adds a second state machine, which animates a drop shadow from the button's own
 * events. init() has to run before any setter that uses the state machine, and both machines must
 * be gone before the private data is freed.
 */
#include "material/qtmaterialflatbutton.h"
#include "material/handlerguard.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialflatbutton_p.h"
#include "material/qtmaterialflatbuttonstatemachine.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"

#include <QEventTransition>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

namespace {

QPainterPath roundedPath(const QRect& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The theme colour of a role: primary, secondary, or the neutral near-black.
QColor roleColor(Material::Role role)
{
    switch (role) {
    case Material::PrimaryRole:
        return QtMaterialStyle::instance().themeColor(0);
    case Material::SecondaryRole:
        return QtMaterialStyle::instance().themeColor(4);
    default:
        return QtMaterialStyle::instance().themeColor(8);
    }
}

// Mixes the four channels linearly and truncates to int: from 0 to 255 at progress 0.45 gives 114.
// Progress has to stay within 0..1, or a channel could leave the range QColor accepts.
QColor blend(const QColor& from, const QColor& to, qreal progress)
{
    const auto mix = [progress](int a, int b) { return int(a * (1 - progress) + b * progress); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}

} // namespace

// Only stores q. The public constructor creates this object before the QPushButton base of q is
// built, so nothing may be called on q until init().
QtMaterialFlatButtonPrivate::QtMaterialFlatButtonPrivate(QtMaterialFlatButton* q)
    : q_ptr(q)
{
}

QtMaterialFlatButtonPrivate::~QtMaterialFlatButtonPrivate() = default;

void QtMaterialFlatButtonPrivate::init()
{
    Q_Q(QtMaterialFlatButton);

    q->setStyle(&QtMaterialStyle::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setMouseTracking(true);
    q->setFont(QtMaterialStyle::instance().themeFont(10));

    rippleOverlay = new QtMaterialRippleOverlay(q);
    // The rectangle is the size at construction; resizeEvent() renews the path through
    // updateClipPath() once the button gets its real size.
    rippleOverlay->setClipPath(roundedPath(q->rect(), cornerRadius));
    rippleOverlay->setClipping(true);

    stateMachine = new QtMaterialFlatButtonStateMachine(q);
    stateMachine->applyStateProperties();
    stateMachine->startMachine();
}

// Needs the main state machine to exist and no shadow to be installed yet. setType() ensures the
// latter by returning early when the type does not change.
void QtMaterialFlatButtonPrivate::installShadow()
{
    Q_Q(QtMaterialFlatButton);

    shadowEffect = new QGraphicsDropShadowEffect;
    shadowEffect->setBlurRadius(7);
    shadowEffect->setOffset(QPointF(0, 2));
    shadowEffect->setColor(QColor(0, 0, 0, 75));
    // A button that is already disabled gets no EnabledChange event now, so the effect has to
    // start switched off; event() handles later changes.
    if (!q->isEnabled())
        shadowEffect->setEnabled(false);

    // The button owns the effect from here on, and shadowEffect is just a borrowed pointer to it.
    q->setGraphicsEffect(shadowEffect);
    q->setMinimumHeight(42);
    // Replaces a base opacity set earlier, so a caller who wants another value must call
    // setBaseOpacity() after the switch to the raised type.
    baseOpacity = 0.3;
    stateMachine->applyStateProperties();

    // Owns the two states, their transitions and the animations below, so deleting this one object
    // in removeShadow() or the destructor frees them as well.
    shadowStateMachine = new QStateMachine(q);
    shadowNormalState = new QState;
    shadowPressedState = new QState;
    shadowStateMachine->addState(shadowNormalState);
    shadowStateMachine->addState(shadowPressedState);

    shadowNormalState->assignProperty(shadowEffect, "offset", QPointF(0, 2));
    shadowNormalState->assignProperty(shadowEffect, "blurRadius", 7);
    shadowPressedState->assignProperty(shadowEffect, "offset", QPointF(0, 5));
    shadowPressedState->assignProperty(shadowEffect, "blurRadius", 29);

    // Qt delivers the second press of a quick double click as MouseButtonDblClick instead of
    // MouseButtonPress. With the press type alone, that second click would not deepen the shadow.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        auto* press = new QEventTransition(q, type);
        press->setTargetState(shadowPressedState);
        shadowNormalState->addTransition(press);
    }
    auto* release = new QEventTransition(q, QEvent::MouseButtonRelease);
    release->setTargetState(shadowNormalState);
    shadowPressedState->addTransition(release);
    // The machine runs for the shadow's whole life (see event()); a button disabled or
    // enabled while held gets its resting shadow back, as it would not see the release.
    auto* enabledChange = new QEventTransition(q, QEvent::EnabledChange);
    enabledChange->setTargetState(shadowNormalState);
    shadowPressedState->addTransition(enabledChange);

    // Default animations serve the transitions in both directions, so pressing and releasing both
    // take 100 ms without an animation added to each transition.
    for (const char* property : {"offset", "blurRadius"}) {
        auto* animation = new QPropertyAnimation(shadowEffect, property, shadowStateMachine);
        animation->setDuration(100);
        shadowStateMachine->addDefaultAnimation(animation);
    }

    shadowStateMachine->setInitialState(shadowNormalState);
    shadowStateMachine->start();
}

void QtMaterialFlatButtonPrivate::removeShadow()
{
    Q_Q(QtMaterialFlatButton);
    // Setting no effect deletes the old one; the minimum height and base opacity stay.
    q->setGraphicsEffect(nullptr);
    delete shadowStateMachine;
    shadowStateMachine = nullptr;
    shadowNormalState = nullptr;
    shadowPressedState = nullptr;
    // setType() and event() read a non-null shadowEffect as an installed shadow, so it must not go
    // on pointing at the deleted effect.
    shadowEffect = nullptr;
}

QtMaterialFlatButton::QtMaterialFlatButton(QWidget* parent)
    : QtMaterialFlatButton(*new QtMaterialFlatButtonPrivate(this), parent, 0)
{
}

// Delegating first gives a fully set up button to work on; the preset given here then replaces
// preset 0 from the delegate.
QtMaterialFlatButton::QtMaterialFlatButton(const QString& text, int preset, QWidget* parent)
    : QtMaterialFlatButton(parent)
{
    setText(text);
    applyPreset(preset);
}

QtMaterialFlatButton::QtMaterialFlatButton(const QIcon& icon, const QString& text, int preset,
                                           QWidget* parent)
    : QtMaterialFlatButton(text, preset, parent)
{
    setIcon(icon);
}

// Shared set-up for the public constructors and for derived classes that bring their own private
// object. d must come from new, because m_d deletes it. init() has to precede applyPreset(), which
// already uses the state machine.
QtMaterialFlatButton::QtMaterialFlatButton(QtMaterialFlatButtonPrivate& d, QWidget* parent, int preset)
    : QPushButton(parent)
    , m_d(&d)
{
    m_d->init();
    applyPreset(preset);
}

QtMaterialFlatButton::~QtMaterialFlatButton()
{
    Q_D(QtMaterialFlatButton);
    // ~QWidget still sends focus-out and leave through the machines' event filters, and
    // the machines read the private data freed at the end of this destructor.
    delete d->shadowStateMachine;
    d->shadowStateMachine = nullptr;
    // Deleting a child object takes it off the button's child list, so the QObject destructor does
    // not delete it a second time.
    delete d->stateMachine;
    d->stateMachine = nullptr;
}

// Preset 7 gives 7 / 3 = 2, the raised type, and role 7 % 3 = 1. A number outside 0..11 leaves the
// button as it is.
void QtMaterialFlatButton::applyPreset(int preset)
{
    Q_D(QtMaterialFlatButton);
    if (preset < 0 || preset > 11)
        return;
    setType(Material::ButtonType(preset / 3));
    d->role = Material::Role(preset % 3);
    // setType() may have returned early, and otherwise ran with the old role, so the machine is
    // refreshed once more now that the new role is stored.
    d->stateMachine->applyStateProperties();
}

// Custom colours stay stored while theme colours are on, so switching this off again brings them
// back.
void QtMaterialFlatButton::setUseThemeColors(bool value)
{
    Q_D(QtMaterialFlatButton);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->stateMachine->applyStateProperties();
}

bool QtMaterialFlatButton::useThemeColors() const
{
    Q_D(const QtMaterialFlatButton);
    return d->useThemeColors;
}

void QtMaterialFlatButton::setRole(Material::Role role)
{
    Q_D(QtMaterialFlatButton);
    d->role = role;
    d->stateMachine->applyStateProperties();
}

Material::Role QtMaterialFlatButton::role() const
{
    Q_D(const QtMaterialFlatButton);
    return d->role;
}

void QtMaterialFlatButton::setType(Material::ButtonType type)
{
    Q_D(QtMaterialFlatButton);
    if (d->type == type)
        return;
    // The shadow belongs to the raised type alone: entering the type installs it, and leaving the
    // type removes it.
    if (type == Material::RaisedButton)
        d->installShadow();
    else if (d->shadowEffect)
        d->removeShadow();
    d->type = type;
    // Needed even after installShadow(), whose own call ran while type still held the old value.
    d->stateMachine->applyStateProperties();
}

Material::ButtonType QtMaterialFlatButton::type() const
{
    Q_D(const QtMaterialFlatButton);
    return d->type;
}

void QtMaterialFlatButton::setForegroundColor(const QColor& color)
{
    Q_D(QtMaterialFlatButton);
    d->foregroundColor = color;
    // The flag covers the whole button: other custom colours set earlier take effect too, while
    // colours that were never set still fall back to the theme.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::foregroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->foregroundColor.isValid())
        return d->foregroundColor;
    // These two types fill their background with the role colour by default, so text in that same
    // colour would vanish; they take another theme colour.
    if (d->type == Material::RaisedButton || d->type == Material::FilledButton)
        return QtMaterialStyle::instance().themeColor(10);
    return roleColor(d->role);
}

void QtMaterialFlatButton::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialFlatButton);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::backgroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return roleColor(d->role);
}

void QtMaterialFlatButton::setOverlayColor(const QColor& color)
{
    Q_D(QtMaterialFlatButton);
    d->overlayColor = color;
    d->useThemeColors = false;
    // Without this switch the new colour might not show, since drawBackground() uses it neither
    // for NoOverlay nor for GrayOverlay.
    d->overlayStyle = Material::ColorOverlay;
    update();
}

QColor QtMaterialFlatButton::overlayColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->overlayColor.isValid())
        return d->overlayColor;
    // Following foregroundColor() means that a custom text colour also tints the overlay until an
    // overlay colour of its own is set.
    return foregroundColor();
}

void QtMaterialFlatButton::setDisabledForegroundColor(const QColor& color)
{
    Q_D(QtMaterialFlatButton);
    d->disabledColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::disabledForegroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->disabledColor.isValid())
        return d->disabledColor;
    return QtMaterialStyle::instance().themeColor(12);
}

void QtMaterialFlatButton::setDisabledBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialFlatButton);
    d->disabledBackgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::disabledBackgroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->disabledBackgroundColor.isValid())
        return d->disabledBackgroundColor;
    return QtMaterialStyle::instance().themeColor(14);
}

void QtMaterialFlatButton::setFontSize(qreal size)
{
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    // sizeHint() depends on the font, so the layout is told to ask for it again.
    updateGeometry();
    update();
}

qreal QtMaterialFlatButton::fontSize() const
{
    return font().pointSize();
}

void QtMaterialFlatButton::setHaloVisible(bool visible)
{
    Q_D(QtMaterialFlatButton);
    d->haloVisible = visible;
    update();
}

bool QtMaterialFlatButton::isHaloVisible() const
{
    Q_D(const QtMaterialFlatButton);
    return d->haloVisible;
}

void QtMaterialFlatButton::setOverlayStyle(Material::OverlayStyle style)
{
    Q_D(QtMaterialFlatButton);
    d->overlayStyle = style;
    update();
}

Material::OverlayStyle QtMaterialFlatButton::overlayStyle() const
{
    Q_D(const QtMaterialFlatButton);
    return d->overlayStyle;
}

void QtMaterialFlatButton::setRippleStyle(Material::RippleStyle style)
{
    Q_D(QtMaterialFlatButton);
    // No repaint is needed, because the style is read at the next mouse press.
    d->rippleStyle = style;
}

Material::RippleStyle QtMaterialFlatButton::rippleStyle() const
{
    Q_D(const QtMaterialFlatButton);
    return d->rippleStyle;
}

void QtMaterialFlatButton::setIconPlacement(Material::ButtonIconPlacement placement)
{
    Q_D(QtMaterialFlatButton);
    d->iconPlacement = placement;
    update();
}

Material::ButtonIconPlacement QtMaterialFlatButton::iconPlacement() const
{
    Q_D(const QtMaterialFlatButton);
    return d->iconPlacement;
}

void QtMaterialFlatButton::setCornerRadius(qreal radius)
{
    Q_D(QtMaterialFlatButton);
    d->cornerRadius = radius;
    // The ripple overlay keeps a clip path of its own, which a repaint of the button would not
    // renew.
    updateClipPath();
    update();
}

qreal QtMaterialFlatButton::cornerRadius() const
{
    Q_D(const QtMaterialFlatButton);
    return d->cornerRadius;
}

void QtMaterialFlatButton::setBaseOpacity(qreal opacity)
{
    Q_D(QtMaterialFlatButton);
    d->baseOpacity = opacity;
    d->stateMachine->applyStateProperties();
}

qreal QtMaterialFlatButton::baseOpacity() const
{
    Q_D(const QtMaterialFlatButton);
    return d->baseOpacity;
}

void QtMaterialFlatButton::setCheckable(bool value)
{
    Q_D(QtMaterialFlatButton);
    d->stateMachine->syncCheckedState();
    QAbstractButton::setCheckable(value);
}

void QtMaterialFlatButton::setUseFixedRippleRadius(bool value)
{
    Q_D(QtMaterialFlatButton);
    d->useFixedRippleRadius = value;
}

bool QtMaterialFlatButton::useFixedRippleRadius() const
{
    Q_D(const QtMaterialFlatButton);
    return d->useFixedRippleRadius;
}

void QtMaterialFlatButton::setFixedRippleRadius(qreal radius)
{
    Q_D(QtMaterialFlatButton);
    d->fixedRippleRadius = radius;
    // A radius alone would have no effect, as mousePressEvent() uses half the width unless the
    // fixed mode is on.
    setUseFixedRippleRadius(true);
}

void QtMaterialFlatButton::setTextAlignment(Qt::Alignment alignment)
{
    Q_D(QtMaterialFlatButton);
    d->textAlignment = alignment;
}

Qt::Alignment QtMaterialFlatButton::textAlignment() const
{
    Q_D(const QtMaterialFlatButton);
    return d->textAlignment;
}

// Adds up the same 12 pixel gap between icon and text that drawForeground() leaves. A label of 60
// x 16 with an 18 x 18 icon gives a width of 20 + 60 + 18 + 12 = 110 and a height of 20 + 18 = 38.
QSize QtMaterialFlatButton::sizeHint() const
{
    // Polishing can still change the font, so it has to happen before the text is measured.
    ensurePolished();

    const QSize label(fontMetrics().size(Qt::TextSingleLine, text()));
    int w = 20 + label.width();
    int h = label.height();
    if (!icon().isNull()) {
        w += iconSize().width() + 12;
        h = qMax(h, iconSize().height());
    }
    return QSize(w, 20 + h);
}

// Switches the drop shadow along with the enabled state. EnabledChange arrives after the change,
// so isEnabled() already returns the new value.
bool QtMaterialFlatButton::event(QEvent* event)
{
    Q_D(QtMaterialFlatButton);
    // Only the effect follows the enabled state; the shadow machine keeps running. Qt 5.15
    // leaves the running animations of a stopped machine registered with their state, a
    // restart registers them again, and the next press then drives a stale entry.
    if (event->type() == QEvent::EnabledChange && d->shadowEffect)
        d->shadowEffect->setEnabled(isEnabled());
    return QPushButton::event(event);
}

// QAbstractButton calls this for setChecked(), which covers changes made from code; a change made
// by a mouse click is picked up in mouseReleaseEvent().
void QtMaterialFlatButton::checkStateSet()
{
    Q_D(QtMaterialFlatButton);
    d->stateMachine->syncCheckedState();
    QPushButton::checkStateSet();
}

void QtMaterialFlatButton::mousePressEvent(QMouseEvent* event)
{
    Q_D(QtMaterialFlatButton);

    if (d->rippleStyle != Material::NoRipple) {
        const QPoint center = d->rippleStyle == Material::CenterRipple
            ? QPoint((width() - 1) / 2, (height() - 1) / 2)
            : event->localPos().toPoint();
        // By default the ripple grows to half the width, so a button 120 wide gets a radius of 60
        // wherever it was pressed.
        const qreal radius = d->useFixedRippleRadius ? d->fixedRippleRadius : width() * 0.5;

        auto* ripple = new QtMaterialRipple(center);
        ripple->radiusAnimation()->setEndValue(radius);
        ripple->opacityAnimation()->setStartValue(0.35);
        ripple->setColor(foregroundColor());
        ripple->radiusAnimation()->setDuration(600);
        ripple->opacityAnimation()->setDuration(1300);
        d->rippleOverlay->addRipple(ripple);
    }

    // Comes last because the base handler emits pressed(): nothing here touches the button after
    // the connected slots have run.
    QPushButton::mousePressEvent(event);
}

void QtMaterialFlatButton::mouseReleaseEvent(QMouseEvent* event)
{
    Q_D(QtMaterialFlatButton);
    // The base handler emits released() and clicked(), and a connected slot may delete the button.
    // Members are used afterwards only if outlivesHandlers() returned true.
    if (!outlivesHandlers(this, event, [this, event] { QPushButton::mouseReleaseEvent(event); }))
        return;
    // The base handler has already toggled a checkable button at this point, so the machine sees
    // the new checked state.
    d->stateMachine->syncCheckedState();
}

void QtMaterialFlatButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    updateClipPath();
}

void QtMaterialFlatButton::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialFlatButton);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Keeps the background, the overlay and the halo inside the rounded corners, as they are
    // painted as plain rectangles and a circle.
    if (d->cornerRadius > 0) {
        painter.setClipPath(roundedPath(rect(), d->cornerRadius));
        painter.setClipping(true);
    }

    drawBackground(&painter);

    if (d->haloVisible)
        drawHalo(&painter);

    // The two calls above leave their own opacity on the painter, and the text and outline are to
    // be drawn opaque and unclipped.
    painter.setOpacity(1);
    painter.setClipping(false);

    drawForeground(&painter);
}

// Paints up to three layers on top of each other: the solid fill, the overlay and the checked
// fill. A disabled button gets at most the first, in its disabled colour.
void QtMaterialFlatButton::drawBackground(QPainter* painter)
{
    Q_D(QtMaterialFlatButton);

    const bool filled = d->type == Material::RaisedButton || d->type == Material::FilledButton;
    const qreal overlayOpacity = d->stateMachine->overlayOpacity();
    const qreal progress = d->stateMachine->checkedOverlayProgress();

    painter->setPen(Qt::NoPen);

    if (filled) {
        painter->setOpacity(1);
        painter->fillRect(rect(), isEnabled() ? backgroundColor() : disabledBackgroundColor());
    }

    if (!isEnabled())
        return;

    if (d->overlayStyle != Material::NoOverlay && overlayOpacity > 0) {
        painter->setOpacity(overlayOpacity);
        painter->fillRect(rect(), d->overlayStyle == Material::GrayOverlay ? QColor(Qt::gray)
                                                                           : overlayColor());
    }

    // The checked fill grows down from the top edge while it fades in. At progress 0.5 a filled
    // button 36 high has 18 rows covered at opacity 0.35, and the other types use 0.225.
    if (isCheckable() && progress > 0) {
        painter->setOpacity(progress * (filled ? 0.7 : 0.45));
        painter->fillRect(QRect(0, 0, width(), int(height() * progress)), foregroundColor());
    }
}

void QtMaterialFlatButton::drawHalo(QPainter* painter)
{
    Q_D(QtMaterialFlatButton);

    const qreal opacity = d->stateMachine->haloOpacity();
    if (!isEnabled() || opacity <= 0)
        return;

    // The product is a radius and not a diameter: width 100, size 0.4 and factor 1 give a circle
    // 80 across. On a wide, low button it reaches past the top and bottom, where it is cut off.
    const qreal radius = width() * d->stateMachine->haloSize() * d->stateMachine->haloScaleFactor();
    const QPointF center((width() - 1) / 2, (height() - 1) / 2);

    painter->setPen(Qt::NoPen);
    painter->setBrush(foregroundColor());
    painter->setOpacity(opacity);
    painter->drawEllipse(center, radius, radius);
}

void QtMaterialFlatButton::drawForeground(QPainter* painter)
{
    Q_D(QtMaterialFlatButton);

    QColor color;
    if (!isEnabled()) {
        color = disabledForegroundColor();
    } else {
        color = foregroundColor();
        const qreal progress = d->stateMachine->checkedOverlayProgress();
        if (isCheckable() && progress > 0) {
            // The checked fill is painted in the foreground colour, so the text has to move away
            // from that colour as the fill grows: towards the background colour on filled types,
            // towards white on the others.
            const bool filled = d->type == Material::RaisedButton || d->type == Material::FilledButton;
            const QColor target = filled ? backgroundColor() : QColor(Qt::white);
            // At the end the target is taken as it is, because blend() truncates and could stop
            // one step short of it.
            color = qFuzzyCompare(progress, 1) ? target : blend(color, target, progress);
        }
    }
    painter->setPen(color);

    // The outline uses the pen set above, so it follows the disabled and checked colours together
    // with the text.
    if (d->type == Material::OutlinedButton && d->cornerRadius > 0) {
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(roundedPath(rect(), d->cornerRadius));
    }

    // An exact comparison: AlignLeft combined with a vertical flag is drawn centred, like other
    // values.
    const bool left = d->textAlignment == Qt::AlignLeft;

    if (icon().isNull()) {
        if (left)
            painter->drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        else
            painter->drawText(rect(), Qt::AlignCenter, text());
        return;
    }

    const QSize textSize(fontMetrics().size(Qt::TextSingleLine, text()));
    const QSize base(iconSize());
    // Centres icon, gap and text as one block. With width 200, text 60 and icon 18 the block
    // starts at (200 - 60 - 18 - 12) / 2 = 55, which leaves 55 pixels on the right as well.
    const int x0 = left ? 12 : (width() - textSize.width() - base.width() - 12) / 2;

    QRect textRect(QPoint(x0, (height() - textSize.height()) / 2), textSize);
    QRect iconRect(QPoint(x0, (height() - base.height()) / 2), base);

    // Both rectangles start at x0; the one that comes second moves by the width of the first plus
    // the gap of 12.
    if (d->iconPlacement == Material::IconBeforeText)
        textRect.translate(base.width() + 12, 0);
    else
        iconRect.translate(textSize.width() + 12, 0);

    painter->drawText(textRect, Qt::AlignCenter, text());

    // The Normal, Off pixmap is requested in each state, because the disabled and checked looks
    // come from the colour passed for tinting.
    const QPixmap pixmap = tintedPixmap(icon().pixmap(base, QIcon::Normal, QIcon::Off), color);
    if (!pixmap.isNull())
        painter->drawPixmap(iconRect, pixmap);
}

// Must run whenever the size or the corner radius changes, or ripples would be cut to the old
// shape.
void QtMaterialFlatButton::updateClipPath()
{
    Q_D(QtMaterialFlatButton);
    d->rippleOverlay->setClipPath(roundedPath(rect(), d->cornerRadius));
}
