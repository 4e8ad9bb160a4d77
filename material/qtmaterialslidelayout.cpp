/*
 * Animates the pos of two pages in parallel, the current one out and the requested one in.
 * slideToWidget sets up both animations and starts the group; the layout's current page changes
 * only when the outgoing animation has finished. from and to name the pages of the running slide
 * and are cleared when it completes. A resize during a slide goes through setGeometry, which
 * adjusts the animations instead of placing a page.
 */
#include "material/qtmaterialslidelayout.h"
#include "material/qtmaterialslidelayout_p.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

QtMaterialSlideLayoutPrivate::QtMaterialSlideLayoutPrivate(QtMaterialSlideLayout* q)
    : q_ptr(q)
{
}

QtMaterialSlideLayout::QtMaterialSlideLayout(QWidget* parent)
    : QStackedLayout(parent)
    , m_d(new QtMaterialSlideLayoutPrivate(this))
{
    init();
}

QtMaterialSlideLayout::QtMaterialSlideLayout(QLayout* parentLayout)
    : QStackedLayout(parentLayout)
    , m_d(new QtMaterialSlideLayoutPrivate(this))
{
    init();
}

QtMaterialSlideLayout::~QtMaterialSlideLayout() = default;

void QtMaterialSlideLayout::init()
{
    Q_D(QtMaterialSlideLayout);
    // The animations and the group are children of the layout, so the private object only borrows
    // these pointers.
    d->outgoing = new QPropertyAnimation(this);
    d->outgoing->setPropertyName("pos");
    d->incoming = new QPropertyAnimation(this);
    d->incoming->setPropertyName("pos");
    d->group = new QParallelAnimationGroup(this);
    d->group->addAnimation(d->outgoing);
    d->group->addAnimation(d->incoming);
    // One signal is enough to mark the end, because both animations get the same duration and
    // start together.
    connect(d->outgoing, &QAbstractAnimation::finished, this, &QtMaterialSlideLayout::outgoingFinished);
}

uint QtMaterialSlideLayout::animationDuration() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->animationDuration;
}

void QtMaterialSlideLayout::setAnimationDuration(uint duration)
{
    Q_D(QtMaterialSlideLayout);
    d->animationDuration = duration;
}

QEasingCurve::Type QtMaterialSlideLayout::animationType() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->animationType;
}

void QtMaterialSlideLayout::setAnimationType(QEasingCurve::Type type)
{
    Q_D(QtMaterialSlideLayout);
    d->animationType = type;
}

Qt::Orientation QtMaterialSlideLayout::orientation() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->orientation;
}

void QtMaterialSlideLayout::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialSlideLayout);
    d->orientation = orientation;
}

void QtMaterialSlideLayout::slideToIndex(int index)
{
    // widget() returns null for an index out of range, and slideToWidget ignores null.
    slideToWidget(widget(index));
}

void QtMaterialSlideLayout::slideToWidget(QWidget* target)
{
    Q_D(QtMaterialSlideLayout);
    QWidget* parent = parentWidget();
    if (!target || !parent)
        return;

    if (d->group->state() == QAbstractAnimation::Running) {
        if (target == d->to)
            return;
        // A new request finishes the running slide at once.
        d->group->setCurrentTime(d->group->duration());
        // Jumping to the end makes the outgoing animation emit finished, so outgoingFinished has
        // normally switched pages and cleared to by now. It is still set if the old page was
        // deleted mid-slide, and then the switch is made here.
        d->group->stop();
        if (d->to)
            setCurrentWidget(d->to);
    }

    // Checked only after a running slide has been completed, since that changes the current page:
    // a request for A while A slides to B ends on B first and then slides back to A.
    if (target == currentWidget())
        return;

    d->from = currentWidget();
    d->to = target;
    // The sign follows the page order. With a parent 400 wide, going from index 0 to 1 gives 1:
    // the old page ends at -400 and the new one starts at 400. Going from 2 to 0 gives -1 and
    // swaps the sides.
    d->direction = indexOf(d->to) < indexOf(d->from) ? -1 : 1;

    const int w = parent->width();
    const int h = parent->height();
    const QEasingCurve easing(d->animationType);
    const int duration = int(d->animationDuration);

    d->outgoing->setTargetObject(d->from);
    d->outgoing->setEasingCurve(easing);
    d->outgoing->setDuration(duration);
    d->outgoing->setStartValue(QPoint(0, 0));
    d->outgoing->setEndValue(QPoint(-w * d->direction, 0));

    d->incoming->setTargetObject(d->to);
    d->incoming->setEasingCurve(easing);
    d->incoming->setDuration(duration);
    d->incoming->setStartValue(QPoint(w * d->direction, 0));
    d->incoming->setEndValue(QPoint(0, 0));

    d->group->start();
    // The old page is still the layout's current one, so the new page has to be shown by hand.
    d->to->raise();
    d->to->show();
    d->to->setGeometry(w, 0, w, h);
}

void QtMaterialSlideLayout::outgoingFinished()
{
    Q_D(QtMaterialSlideLayout);
    if (!d->from || !d->to)
        return;
    d->from->hide();
    setCurrentWidget(d->to);
    // Cleared last, because the two calls above still need both pages.
    d->from = nullptr;
    d->to = nullptr;
}

void QtMaterialSlideLayout::setGeometry(const QRect& rect)
{
    Q_D(QtMaterialSlideLayout);
    if (d->group->state() == QAbstractAnimation::Running) {
        // The travel distance equals the width, so the far ends move with it: growing from 400 to
        // 600 with direction 1, the old page now ends at -600 and the new one starts from 600. The
        // new page is only resized, as its position belongs to the animation.
        d->outgoing->setEndValue(QPoint(-rect.width() * d->direction, 0));
        d->incoming->setStartValue(QPoint(rect.width() * d->direction, 0));
        if (d->to)
            d->to->resize(rect.size());
        return;
    }
    if (QWidget* current = currentWidget())
        current->setGeometry(rect);
}
