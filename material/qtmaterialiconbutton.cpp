/*
 * Shows an icon in a single colour and adds a ripple on a press. The ripple is drawn by a separate
 * overlay widget, a sibling of the button, so it is not clipped to the button's small area. Being
 * a sibling, it does not follow the button by itself: event() and eventFilter() pass moves,
 * resizes and parent changes to keepDoubledOverlay(). Colours are looked up at paint time, so the
 * setters just store and repaint.
 */
#include "material/qtmaterialiconbutton.h"
#include "material/qtmaterialiconbutton_p.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"
#include "material/doubledoverlay.h"
#include "material/handlerguard.h"
#include "material/pixmaptint.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

QtMaterialIconButtonPrivate::QtMaterialIconButtonPrivate(QtMaterialIconButton* q)
    : q_ptr(q)
{
}

QtMaterialIconButtonPrivate::~QtMaterialIconButtonPrivate() = default;

void QtMaterialIconButtonPrivate::init()
{
    Q_Q(QtMaterialIconButton);

    // The overlay is a child of the button's parent. Without a parent it would be a window of its
    // own, so it is not shown below.
    rippleOverlay = new QtMaterialRippleOverlay(q->parentWidget());
    rippleOverlay->installEventFilter(q);

    // setStyle() does not take ownership, so the shared style instance outlives the button.
    q->setStyle(&QtMaterialStyle::instance());
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setWidthForHeight(true);
    q->setSizePolicy(policy);

    if (q->parentWidget())
        rippleOverlay->show();

    // The material icon size; the common style would give 16.
    q->setIconSize(QSize(24, 24));
    useThemeColors = true;
}

QtMaterialIconButton::QtMaterialIconButton(const QIcon& icon, QWidget* parent)
    : QtMaterialIconButton(*new QtMaterialIconButtonPrivate(this), parent)
{
    setIcon(icon);
}

QtMaterialIconButton::QtMaterialIconButton(QtMaterialIconButtonPrivate& d, QWidget* parent)
    : QAbstractButton(parent)
    , m_d(&d)
{
    // init() is not virtual: a derived private object gets this set-up here and must run its own
    // separately.
    m_d->init();
}

// The parent may have deleted the overlay already. The QPointer is then null, and the delete does
// nothing.
QtMaterialIconButton::~QtMaterialIconButton()
{
    // The overlay sits in the parent; it goes with the button it serves.
    delete m_d->rippleOverlay.data();
}

QSize QtMaterialIconButton::sizeHint() const
{
    return iconSize();
}

void QtMaterialIconButton::setUseThemeColors(bool value)
{
    Q_D(QtMaterialIconButton);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialIconButton::useThemeColors() const
{
    Q_D(const QtMaterialIconButton);
    return d->useThemeColors;
}

void QtMaterialIconButton::setColor(const QColor& color)
{
    Q_D(QtMaterialIconButton);
    d->color = color;
    // The flag covers both colours. After setColor() alone, disabledColor() still returns the
    // theme's, because no disabled colour is stored.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialIconButton::color() const
{
    Q_D(const QtMaterialIconButton);
    if (d->useThemeColors || !d->color.isValid())
        return QtMaterialStyle::instance().themeColor(8);
    return d->color;
}

void QtMaterialIconButton::setDisabledColor(const QColor& color)
{
    Q_D(QtMaterialIconButton);
    d->disabledColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialIconButton::disabledColor() const
{
    Q_D(const QtMaterialIconButton);
    if (d->useThemeColors || !d->disabledColor.isValid())
        return QtMaterialStyle::instance().themeColor(12);
    return d->disabledColor;
}

bool QtMaterialIconButton::event(QEvent* event)
{
    Q_D(QtMaterialIconButton);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        keepDoubledOverlay(this, d->rippleOverlay, this, event);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool QtMaterialIconButton::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialIconButton);
    // The type first: the overlay may be in its destructor when other events come.
    if (event->type() == QEvent::Resize && watched == d->rippleOverlay)
        keepDoubledOverlay(this, d->rippleOverlay, watched, event);
    return QAbstractButton::eventFilter(watched, event);
}

void QtMaterialIconButton::mousePressEvent(QMouseEvent* event)
{
    Q_D(QtMaterialIconButton);

    // The base class emits pressed(), and a slot may delete the button. When the guard returns
    // false, neither d nor any other member may be touched.
    if (!outlivesHandlers(this, event, [this, event] { QAbstractButton::mousePressEvent(event); }))
        return;

    addCentredRipple(d->rippleOverlay, iconSize().width());
}

void QtMaterialIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Slots of clicked() may delete the button here too, so nothing should follow that uses it.
    QAbstractButton::mouseReleaseEvent(event);
}

void QtMaterialIconButton::paintEvent(QPaintEvent*)
{
    if (icon().isNull())
        return;

    const QPixmap pixmap = tintedPixmap(icon().pixmap(iconSize()), isEnabled() ? color() : disabledColor());

    QPainter painter(this);
    // Centring works in logical pixels: at a device pixel ratio of 2, a 48 pixel pixmap counts as
    // 24 and starts at (40 - 24) / 2 = 8 in a 40 pixel button.
    const QSize size = pixmap.size() / pixmap.devicePixelRatio();
    const QRect r(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(r, pixmap);
}
