/*
 * Places a round button at a corner of its parent and keeps it there. Corner, offset and the mini
 * flag live in the private object; fabGeometry() combines them with the parent's size, and the
 * setters, a new parent and a parent resize all pass the result to setGeometry(). The button hears
 * of resizes by filtering the parent's events, so the filter has to move along with the parent.
 * Painting is done here in full, without the base class.
 */
#include "material/qtmaterialfloatingactionbutton.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialfloatingactionbutton_p.h"
#include "material/qtmaterialrippleoverlay.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QState>

QtMaterialFloatingActionButtonPrivate::QtMaterialFloatingActionButtonPrivate(QtMaterialFloatingActionButton* q)
    : QtMaterialFlatButtonPrivate(q)
{
}

QtMaterialFloatingActionButtonPrivate::~QtMaterialFloatingActionButtonPrivate() = default;

void QtMaterialFloatingActionButtonPrivate::init()
{
    Q_Q(QtMaterialFloatingActionButton);

    q->setType(Material::RaisedButton);
    // fabGeometry() reads corner, mini and offset, so they are set before the first setGeometry().
    corner = Qt::BottomRightCorner;
    mini = false;
    offset = QPoint(34, 36);
    q->setRole(Material::PrimaryRole);
    q->setFixedSize(56, 56);
    q->setGeometry(fabGeometry());
    setupProperties();

    if (QWidget* parent = q->parentWidget())
        parent->installEventFilter(q);

    q->setFixedRippleRadius(50);
}

// Measures the offset inward from the chosen corner. In an 800 by 600 parent, the bottom right
// corner with offset (34, 36) and diameter 56 gives x = 800 - 34 - 56 = 710 and y = 600 - 36 - 56
// = 508. Without a parent the result is a null rectangle, and the fixed size keeps the button from
// shrinking to it.
QRect QtMaterialFloatingActionButtonPrivate::fabGeometry() const
{
    Q_Q(const QtMaterialFloatingActionButton);
    QWidget* parent = q->parentWidget();
    if (!parent)
        return QRect();

    const int s = diameter();
    const int w = parent->width();
    const int h = parent->height();
    switch (corner) {
    case Qt::TopLeftCorner:
        return QRect(offset.x(), offset.y(), s, s);
    case Qt::TopRightCorner:
        return QRect(w - offset.x() - s, offset.y(), s, s);
    case Qt::BottomLeftCorner:
        return QRect(offset.x(), h - offset.y() - s, s, s);
    case Qt::BottomRightCorner:
    default:
        return QRect(w - offset.x() - s, h - offset.y() - s, s, s);
    }
}

void QtMaterialFloatingActionButtonPrivate::setupProperties()
{
    if (!shadowEffect)
        return;
    if (mini) {
        shadowEffect->setColor(QColor(0, 0, 0, 80));
        // The colour changes at once, but offset and blur are assigned to the states and show when
        // one is next entered.
        shadowNormalState->assignProperty(shadowEffect, "offset", QPointF(0, 3));
        shadowNormalState->assignProperty(shadowEffect, "blurRadius", 13);
        shadowPressedState->assignProperty(shadowEffect, "offset", QPointF(0, 7));
        shadowPressedState->assignProperty(shadowEffect, "blurRadius", 20);
    } else {
        shadowEffect->setColor(QColor(0, 0, 0, 105));
        shadowNormalState->assignProperty(shadowEffect, "offset", QPointF(0, 6));
        shadowNormalState->assignProperty(shadowEffect, "blurRadius", 16);
        shadowPressedState->assignProperty(shadowEffect, "offset", QPointF(0, 11));
        shadowPressedState->assignProperty(shadowEffect, "blurRadius", 28);
    }
}

QtMaterialFloatingActionButton::QtMaterialFloatingActionButton(const QIcon& icon, QWidget* parent)
    : QtMaterialFlatButton(*new QtMaterialFloatingActionButtonPrivate(this), parent, 0)
{
    Q_D(QtMaterialFloatingActionButton);
    d->init();
    setIcon(icon);
}

QtMaterialFloatingActionButton::~QtMaterialFloatingActionButton() = default;

QSize QtMaterialFloatingActionButton::sizeHint() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return QSize(d->diameter(), d->diameter());
}

void QtMaterialFloatingActionButton::setMini(bool state)
{
    Q_D(QtMaterialFloatingActionButton);
    if (d->mini == state)
        return;
    // The flag goes first because diameter() and fabGeometry() read it. The fixed size must follow
    // before setGeometry(), or the old limits would force a 40 pixel rectangle back to 56.
    d->mini = state;
    setFixedSize(d->diameter(), d->diameter());
    setFixedRippleRadius(state ? 30 : 50);
    d->setupProperties();
    updateClipPath();
    setGeometry(d->fabGeometry());
    update();
}

bool QtMaterialFloatingActionButton::isMini() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->mini;
}

void QtMaterialFloatingActionButton::setCorner(Qt::Corner corner)
{
    Q_D(QtMaterialFloatingActionButton);
    if (d->corner == corner)
        return;
    d->corner = corner;
    setGeometry(d->fabGeometry());
    update();
}

Qt::Corner QtMaterialFloatingActionButton::corner() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->corner;
}

void QtMaterialFloatingActionButton::setOffset(int x, int y)
{
    setOffset(QPoint(x, y));
}

void QtMaterialFloatingActionButton::setOffset(const QPoint& offset)
{
    Q_D(QtMaterialFloatingActionButton);
    d->offset = offset;
    setGeometry(d->fabGeometry());
    update();
}

QPoint QtMaterialFloatingActionButton::offset() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->offset;
}

bool QtMaterialFloatingActionButton::event(QEvent* event)
{
    Q_D(QtMaterialFloatingActionButton);
    if (QWidget* parent = parentWidget()) {
        // ParentAboutToChange arrives while parentWidget() is still the old parent, and
        // ParentChange when it is already the new one, so the filter leaves the first and joins
        // the second.
        switch (event->type()) {
        case QEvent::ParentChange:
            parent->installEventFilter(this);
            setGeometry(d->fabGeometry());
            break;
        case QEvent::ParentAboutToChange:
            parent->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QtMaterialFlatButton::event(event);
}

bool QtMaterialFloatingActionButton::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialFloatingActionButton);
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && (type == QEvent::Move || type == QEvent::Resize))
        setGeometry(d->fabGeometry());
    return QtMaterialFlatButton::eventFilter(watched, event);
}

void QtMaterialFloatingActionButton::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialFloatingActionButton);

    const int s = d->diameter();
    const int reach = d->mini ? 19 : 27;
    const int span = d->mini ? 39 : 55;
    // The constants centre the disc and the icon in whole pixels. At full size left is 55 / 2 - 27
    // = 0 and cx is 55 / 2 = 27, so the 24 pixel icon starts at 27 - 11 = 16 and leaves 16 on both
    // sides. In mini form it starts at 19 - 8 = 11, leaving 11 around 18.
    const int left = (width() - 1) / 2 - reach;
    const int top = (height() - 1) / 2 - reach;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? backgroundColor() : disabledBackgroundColor());
    painter.drawEllipse(QRect(left, top, s, s));

    const int side = d->iconSize();
    const QPixmap pixmap = tintedPixmap(icon().pixmap(QSize(side, side), QIcon::Normal, QIcon::Off),
                                        isEnabled() ? foregroundColor() : disabledForegroundColor());
    const int cx = (left + left + span) / 2;
    const int cy = (top + top + span) / 2;
    const int shift = d->mini ? 8 : 11;
    painter.drawPixmap(cx - shift, cy - shift, pixmap);
}

void QtMaterialFloatingActionButton::updateClipPath()
{
    Q_D(QtMaterialFloatingActionButton);
    const int s = d->diameter();
    QPainterPath path;
    // Keeps ripples inside the disc; the path has to be rebuilt when the diameter changes.
    path.addEllipse(0, 0, s, s);
    d->rippleOverlay->setClipPath(path);
    d->rippleOverlay->update();
}
