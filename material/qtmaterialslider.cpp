/*
 * Turns mouse input into slider values and slider values into a thumb offset. The track, the thumb
 * box and both conversions share an inset of 30 pixels at each end, so these numbers have to
 * change together. Changes of hover and of the minimum position are posted to the state machine as
 * numbered events, while press and release reach it through the signals of QAbstractSlider. A
 * press on the thumb starts a drag; a press elsewhere either steps towards the pointer or jumps to
 * it, depending on pageStepMode.
 */
#include "material/qtmaterialslider.h"
#include "material/qtmaterialslider_p.h"
#include "material/handlerguard.h"
#include "material/qtmaterialsliderstatemachine.h"
#include "material/qtmaterialsliderthumb.h"
#include "material/qtmaterialslidertrack.h"
#include "material/qtmaterialstatetransitionevent.h"
#include "material/qtmaterialstyle.h"

#include <QMouseEvent>
#include <QStyle>

QtMaterialSliderPrivate::QtMaterialSliderPrivate(QtMaterialSlider* q)
    : q_ptr(q)
{
}

void QtMaterialSliderPrivate::init()
{
    Q_Q(QtMaterialSlider);

    // The order matters: the track takes the thumb, and the machine takes both.
    thumb = new QtMaterialSliderThumb(q);
    track = new QtMaterialSliderTrack(thumb, q);
    // The thumb sits on the track, not under it.
    if (q->parentWidget())
        track->stackUnder(thumb);
    stateMachine = new QtMaterialSliderStateMachine(q, thumb, track);

    stepTo = 0;
    oldValue = q->value();
    trackWidth = 2;
    hoverTrack = false;
    hoverThumb = false;
    hover = false;
    step = false;
    pageStepMode = true;
    useThemeColors = true;

    q->setMouseTracking(true);
    q->setFocusPolicy(Qt::StrongFocus);
    // With a page step of 1, a press on the track walks through the values one at a time until it
    // reaches the pressed one.
    q->setPageStep(1);
    // Has to come before the attribute is cleared below, because QWidget::setSizePolicy sets that
    // attribute.
    setSizePolicy();
    // Let the base class swap the policy when the orientation changes.
    q->setAttribute(Qt::WA_WState_OwnSizePolicy, false);

    // The machine takes its start from the event loop; the thumb's sizes start
    // as its first states set them, and transitions asked for meanwhile are
    // posted as it starts. Running the loop here would handle a waiting click
    // in the middle of whatever builds the slider.
    stateMachine->start();
}

void QtMaterialSliderPrivate::setSizePolicy()
{
    Q_Q(QtMaterialSlider);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (q->orientation() == Qt::Vertical)
        policy.transpose();
    q->setSizePolicy(policy);
}

QRectF QtMaterialSliderPrivate::trackBoundingRect() const
{
    Q_Q(const QtMaterialSlider);
    // For a horizontal slider 200 by 34 this gives x from 30 to 170 and y from 16 to 18.
    const qreal hw = trackWidth / 2;
    return q->orientation() == Qt::Horizontal
        ? QRectF(30, q->height() / 2 - hw, q->width() - 60, trackWidth)
        : QRectF(q->width() / 2 - hw, 30, trackWidth, q->height() - 60);
}

QRectF QtMaterialSliderPrivate::thumbBoundingRect() const
{
    Q_Q(const QtMaterialSlider);
    // The offset is the near edge of a 60 pixel box, so the thumb's centre lies at offset + 30 and
    // offset 0 puts it on the start of the track.
    return q->orientation() == Qt::Horizontal
        ? QRectF(thumb->offset(), q->height() / 2 - 30, 60, 60)
        : QRectF(q->width() / 2 - 30, thumb->offset(), 60, 60);
}

QRectF QtMaterialSliderPrivate::thumbHitRect() const
{
    const QRectF box = thumbBoundingRect();
    // Only the middle 16 pixels of the box take hold of the thumb: at offset 70 the centre is 100
    // and the hit area runs from 92 to 108.
    return QRectF(box.center() - QPointF(8, 8), QSizeF(16, 16));
}

int QtMaterialSliderPrivate::valueFromPosition(const QPoint& pos) const
{
    Q_Q(const QtMaterialSlider);
    const bool horizontal = q->orientation() == Qt::Horizontal;
    const int position = horizontal ? pos.x() : pos.y();
    // The inverse of updateThumbOffset. With a width of 200 and a range of 0 to 100, x = 100
    // becomes position 70 of 140 and so value 50. Positions before or past the span give the value
    // at that end.
    const int span = horizontal ? q->width() - 60 : q->height() - 60;
    return QStyle::sliderValueFromPosition(q->minimum(), q->maximum(), position - 30, span,
                                           q->invertedAppearance());
}

bool QtMaterialSliderPrivate::reachedStepTarget() const
{
    Q_Q(const QtMaterialSlider);
    // Compares by direction instead of testing equality, because a larger page step can jump over
    // the target: from 0 in steps of 10 towards 25, stepping ends at 30.
    return stepAction == QAbstractSlider::SliderPageStepAdd ? q->sliderPosition() >= stepTo
                                                            : q->sliderPosition() <= stepTo;
}

void QtMaterialSliderPrivate::setHovered(bool status)
{
    Q_Q(QtMaterialSlider);
    if (hover == status)
        return;
    hover = status;
    // With focus, the halo follows FocusIn and FocusOut. Posting 13 then would put it out as soon
    // as the mouse left, although the slider still has focus.
    if (!q->hasFocus())
        QtMaterialStateTransitionEvent::post(stateMachine, status ? 12 : 13);
    q->update();
}

QtMaterialSlider::QtMaterialSlider(QWidget* parent)
    : QAbstractSlider(parent)
    , m_d(new QtMaterialSliderPrivate(this))
{
    // Called from here and not from the private constructor, because init reaches back into the
    // slider, whose m_d is set only once that constructor has returned.
    m_d->init();
}

QtMaterialSlider::~QtMaterialSlider() = default;

void QtMaterialSlider::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSlider);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->stateMachine->applyStateProperties();
}

bool QtMaterialSlider::useThemeColors() const
{
    Q_D(const QtMaterialSlider);
    return d->useThemeColors;
}

void QtMaterialSlider::setThumbColor(const QColor& color)
{
    Q_D(QtMaterialSlider);
    d->thumbColor = color;
    // Setting one colour turns the theme off for all three; those that were never set are invalid
    // and keep falling back to their defaults.
    d->useThemeColors = false;
    d->stateMachine->applyStateProperties();
    update();
}

QColor QtMaterialSlider::thumbColor() const
{
    Q_D(const QtMaterialSlider);
    if (d->useThemeColors || !d->thumbColor.isValid())
        return QColor(0x21, 0x96, 0xf3);
    return d->thumbColor;
}

void QtMaterialSlider::setTrackColor(const QColor& color)
{
    Q_D(QtMaterialSlider);
    d->trackColor = color;
    d->useThemeColors = false;
    d->stateMachine->applyStateProperties();
    update();
}

QColor QtMaterialSlider::trackColor() const
{
    Q_D(const QtMaterialSlider);
    if (d->useThemeColors || !d->trackColor.isValid())
        return QtMaterialStyle::instance().themeColor(6);
    return d->trackColor;
}

void QtMaterialSlider::setDisabledColor(const QColor& color)
{
    Q_D(QtMaterialSlider);
    d->disabledColor = color;
    d->useThemeColors = false;
    d->stateMachine->applyStateProperties();
    update();
}

QColor QtMaterialSlider::disabledColor() const
{
    Q_D(const QtMaterialSlider);
    if (d->useThemeColors || !d->disabledColor.isValid())
        return QtMaterialStyle::instance().themeColor(12);
    return d->disabledColor;
}

void QtMaterialSlider::setPageStepMode(bool pageStep)
{
    Q_D(QtMaterialSlider);
    d->pageStepMode = pageStep;
}

bool QtMaterialSlider::pageStepMode() const
{
    Q_D(const QtMaterialSlider);
    return d->pageStepMode;
}

QSize QtMaterialSlider::minimumSizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(130, 34) : QSize(34, 130);
}

void QtMaterialSlider::setInvertedAppearance(bool value)
{
    QAbstractSlider::setInvertedAppearance(value);
    // The value stays the same but its place is mirrored: with a span of 140 and a range of 0 to
    // 100, value 25 moves from offset 35 to 105.
    updateThumbOffset();
}

bool QtMaterialSlider::event(QEvent* event)
{
    Q_D(QtMaterialSlider);
    switch (event->type()) {
    case QEvent::StyleChange:
        if (d->stateMachine)
            d->stateMachine->applyStateProperties();
        break;
    // A new size moves the thumb along with the track.
    case QEvent::Resize:
        // The thumb is null until init has created it, so an earlier event has nothing to move.
        if (d->thumb)
            updateThumbOffset();
        break;
    default:
        break;
    }
    return QAbstractSlider::event(event);
}

void QtMaterialSlider::sliderChange(SliderChange change)
{
    Q_D(QtMaterialSlider);

    if (change == QAbstractSlider::SliderOrientationChange) {
        d->setSizePolicy();
    } else if (change == QAbstractSlider::SliderValueChange) {
        if (minimum() == value()) {
            triggerAction(QAbstractSlider::SliderToMinimum);
            QtMaterialStateTransitionEvent::post(d->stateMachine, 10);
        } else if (maximum() == value()) {
            triggerAction(QAbstractSlider::SliderToMaximum);
        }
        // Compares the previous value, so 11 marks leaving the minimum: going from 0 to 5 posts
        // it, going from 5 to 8 does not. oldValue must be updated only after this test.
        if (minimum() == d->oldValue)
            QtMaterialStateTransitionEvent::post(d->stateMachine, 11);
        d->oldValue = value();

        // Page stepping ends where it was pressed.
        if (d->step && d->reachedStepTarget())
            setRepeatAction(SliderNoAction);
    }

    // Done for each kind of change, as range, orientation and position all feed the offset.
    updateThumbOffset();
    QAbstractSlider::sliderChange(change);
}

void QtMaterialSlider::mouseMoveEvent(QMouseEvent* event)
{
    Q_D(QtMaterialSlider);

    // A drag keeps following the pointer off the track, clamped by valueFromPosition. The hover
    // flags stay as they are until the mouse moves with the slider released.
    if (isSliderDown()) {
        setSliderPosition(d->valueFromPosition(event->pos()));
        return;
    }

    // Two extra pixels on each side turn the 2 pixel track into a 6 pixel band that is easier to
    // hit.
    QRectF track(d->trackBoundingRect().adjusted(-2, -2, 2, 2));
    if (track.contains(event->pos()) != d->hoverTrack) {
        d->hoverTrack = !d->hoverTrack;
        update();
    }
    if (d->thumbHitRect().contains(event->pos()) != d->hoverThumb) {
        d->hoverThumb = !d->hoverThumb;
        update();
    }
    d->setHovered(d->hoverTrack || d->hoverThumb);
}

void QtMaterialSlider::mousePressEvent(QMouseEvent* event)
{
    Q_D(QtMaterialSlider);

    const QPoint pos = event->localPos().toPoint();

    if (d->thumbHitRect().contains(pos)) {
        setSliderDown(true);
        return;
    }

    if (d->pageStepMode) {
        // Set before the first step is triggered, because sliderChange checks step and stepTo
        // while that step runs.
        d->step = true;
        d->stepTo = d->valueFromPosition(pos);
        d->stepAction = d->stepTo > sliderPosition() ? SliderPageStepAdd : SliderPageStepSub;
        // The value's handlers run in here.
        if (!outlivesHandlers(this, event, [this, d] { triggerAction(d->stepAction); }))
            return;
        // Repeats after 400 ms and then every 8 ms until sliderChange sees the target reached or
        // the button is released. From 40 towards 43, the first step gives 41 and two repeats
        // finish it.
        if (!d->reachedStepTarget())
            setRepeatAction(d->stepAction, 400, 8);
        return;
    }

    if (!outlivesHandlers(this, event, [this, d, pos] { setSliderPosition(d->valueFromPosition(pos)); }))
        return;
    // Removes the halo at once instead of leaving it to the sliding state's animation.
    d->thumb->setHaloSize(0);
    setSliderDown(true);
}

void QtMaterialSlider::mouseReleaseEvent(QMouseEvent*)
{
    Q_D(QtMaterialSlider);

    // A press started either a drag or page stepping, and only the one that is active is ended.
    // Ending a drag emits sliderReleased, which takes the machine out of its sliding state.
    if (isSliderDown()) {
        setSliderDown(false);
    } else if (d->step) {
        d->step = false;
        setRepeatAction(SliderNoAction, 0, 50);
    }
}

void QtMaterialSlider::leaveEvent(QEvent* event)
{
    Q_D(QtMaterialSlider);

    if (d->hoverTrack) {
        d->hoverTrack = false;
        update();
    }
    if (d->hoverThumb) {
        d->hoverThumb = false;
        update();
    }
    // No further mouse moves will report the pointer as gone, so the hover state is ended here.
    d->setHovered(false);
    QAbstractSlider::leaveEvent(event);
}

void QtMaterialSlider::updateThumbOffset()
{
    Q_D(QtMaterialSlider);
    // Changes can arrive before init has created the thumb.
    if (!d->thumb)
        return;
    const int offset = QStyle::sliderPositionFromValue(
        minimum(), maximum(), sliderPosition(),
        orientation() == Qt::Horizontal ? width() - 60 : height() - 60, invertedAppearance());
    d->thumb->setOffset(offset);
}
