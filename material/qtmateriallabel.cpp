/*
 * A label with a theme font and colour that also reacts to clicks. A press starts a ripple in an
 * overlay that is a sibling of the label, and a left press and release that stay inside emit
 * signalsPressed(). Font and colour are stored in the private object and pushed into the widget by
 * applyFont() and applyColor(). The overlay does not move with the label by itself, so event() and
 * eventFilter() keep its geometry in step.
 */
#include "material/qtmateriallabel.h"
#include "material/handlerguard.h"
#include "material/qtmateriallabel_p.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialstyle.h"
#include "material/doubledoverlay.h"
#include "material/themedtext.h"

#include <QEvent>
#include <QMouseEvent>

QtMaterialLabelPrivate::QtMaterialLabelPrivate(QtMaterialLabel* q)
    : q_ptr(q)
{
}

QtMaterialLabelPrivate::~QtMaterialLabelPrivate() = default;

void QtMaterialLabelPrivate::init()
{
    Q_Q(QtMaterialLabel);

    fontSlot = 8;
    useThemeColors = true;

    q->setStyle(&QtMaterialStyle::instance());
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setWidthForHeight(true);
    q->setSizePolicy(policy);

    applyColor();
    applyFont();
    // Set last: setStyle() above sends a StyleChange while this set-up is still going on, and
    // event() skips it until now.
    built = true;
}

// The overlay is made on the first press: a page holds thousands of labels
// that are never pressed, and an empty overlay shows nothing.
QtMaterialRippleOverlay* QtMaterialLabelPrivate::pressOverlay()
{
    Q_Q(QtMaterialLabel);
    QWidget* parent = q->parentWidget();
    // An existing overlay is reused. A label without a parent has nowhere to put one and returns
    // null.
    if (rippleOverlay || !parent)
        return rippleOverlay;
    rippleOverlay = new QtMaterialRippleOverlay(parent);
    rippleOverlay->installEventFilter(q);
    // Right above the label, where one made with it would be.
    const QObjectList& siblings = parent->children();
    // Child order is stacking order, and the new overlay is last, above everything. With children
    // A, label, B, C it has to go under B, giving A, label, overlay, B, C. Children that are not
    // widgets, and windows, take no part in this stacking and are skipped. If no sibling follows
    // the label, the overlay stays on top.
    for (int i = siblings.indexOf(q) + 1; i < siblings.size(); ++i) {
        QWidget* next = qobject_cast<QWidget*>(siblings.at(i));
        if (next && next != rippleOverlay && !next->isWindow()) {
            rippleOverlay->stackUnder(next);
            // stackUnder() reorders the very list being walked, so the loop must not go on.
            break;
        }
    }
    // The label's earlier moves and resizes came before the overlay existed, so its geometry is
    // set here once by hand.
    rippleOverlay->setGeometry(doubledOverlayRect(q->geometry()));
    rippleOverlay->show();
    return rippleOverlay;
}

void QtMaterialLabelPrivate::applyColor()
{
    Q_Q(QtMaterialLabel);
    applyWindowTextColor(q, q->color());
}

void QtMaterialLabelPrivate::applyFont()
{
    Q_Q(QtMaterialLabel);
    q->setFont(QtMaterialStyle::instance().themeFont(fontSlot));
}

QtMaterialLabel::QtMaterialLabel(QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
    , m_d(new QtMaterialLabelPrivate(this))
{
    m_d->init();
}

QtMaterialLabel::QtMaterialLabel(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : QLabel(text, parent, f)
    , m_d(new QtMaterialLabelPrivate(this))
{
    m_d->init();
}

QtMaterialLabel::QtMaterialLabel(const QString& text, int fontSlot, QWidget* parent)
    : QtMaterialLabel(text, parent)
{
    setFontStyle(fontSlot);
}

// If the parent has deleted the overlay already, or no press ever made one, the pointer is null
// and the delete does nothing.
QtMaterialLabel::~QtMaterialLabel()
{
    // The overlay sits in the parent; it goes with the label it serves.
    delete m_d->rippleOverlay.data();
}

void QtMaterialLabel::setFontStyle(int slot)
{
    Q_D(QtMaterialLabel);
    d->fontSlot = slot;
    d->applyFont();
}

int QtMaterialLabel::fontStyle() const
{
    Q_D(const QtMaterialLabel);
    return d->fontSlot;
}

void QtMaterialLabel::setColor(const QColor& color)
{
    Q_D(QtMaterialLabel);
    d->color = color;
    d->useThemeColors = false;
    d->applyColor();
}

QColor QtMaterialLabel::color() const
{
    Q_D(const QtMaterialLabel);
    // A stored colour counts only while theme colours are off; an invalid one falls back to the
    // theme as well.
    if (d->useThemeColors || !d->color.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->color;
}

void QtMaterialLabel::setUseThemeColors(bool value)
{
    Q_D(QtMaterialLabel);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->applyColor();
    d->applyFont();
}

bool QtMaterialLabel::useThemeColors() const
{
    Q_D(const QtMaterialLabel);
    return d->useThemeColors;
}

void QtMaterialLabel::setBackgroundColor(const QColor& color)
{
    QPalette palette;
    palette.setColor(QPalette::All, QPalette::Window, color);
    setPalette(palette);
}

bool QtMaterialLabel::event(QEvent* event)
{
    Q_D(QtMaterialLabel);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        keepDoubledOverlay(this, d->rippleOverlay, this, event);
        break;
    case QEvent::StyleChange:
        // Set-up applies both once the style is set; a page builds thousands of labels.
        if (d->built) {
            d->applyColor();
            d->applyFont();
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

bool QtMaterialLabel::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialLabel);
    // The type first: the overlay may be in its destructor when other events come.
    if (event->type() == QEvent::Resize && watched == d->rippleOverlay)
        keepDoubledOverlay(this, d->rippleOverlay, watched, event);
    return QLabel::eventFilter(watched, event);
}

void QtMaterialLabel::mousePressEvent(QMouseEvent* event)
{
    Q_D(QtMaterialLabel);

    QLabel::mousePressEvent(event);

    // Any mouse button starts a ripple, but just the left one arms the click below.
    addCentredRipple(d->pressOverlay(), width());

    if (event->button() == Qt::LeftButton)
        pressedInside = rect().contains(event->localPos().toPoint());
}

void QtMaterialLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);

    if (!pressedInside)
        return;
    // Cleared before the signal, because a slot may delete the label and no member may be written
    // after that.
    pressedInside = false;
    if (rect().contains(event->localPos().toPoint()))
        outlivesHandlers(this, event, [this] { emit signalsPressed(); });
}

void QtMaterialLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);

    // Dragging out cancels the click for good: coming back in before the release does not arm it
    // again.
    if (pressedInside && !rect().contains(event->localPos().toPoint()))
        pressedInside = false;
}
