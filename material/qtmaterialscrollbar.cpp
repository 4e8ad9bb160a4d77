/*
 * Paints a slim scroll bar with a rounded track and handle in place of the style's own drawing.
 * QScrollBar still keeps the range, value and slider position, and paintEvent() turns these into
 * pixels. A state machine supplies the opacity used when the bar may hide, and is told of each
 * value change through sliderChange(). Colours are fixed defaults until a caller sets one.
 */
#include "material/qtmaterialscrollbar.h"
#include "material/qtmaterialscrollbar_p.h"
#include "material/qtmaterialscrollbarstatemachine.h"
#include "material/qtmaterialstatetransitionevent.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPainterPath>

QtMaterialScrollBarPrivate::QtMaterialScrollBarPrivate(QtMaterialScrollBar* q)
    : q_ptr(q)
{
}

void QtMaterialScrollBarPrivate::init()
{
    Q_Q(QtMaterialScrollBar);

    stateMachine = new QtMaterialScrollBarStateMachine(q);
    hideOnMouseOut = true;
    useThemeColors = true;

    q->setMouseTracking(true);
    // setStyle() does not take ownership, so the shared style instance stays valid for other
    // widgets.
    q->setStyle(&QtMaterialStyle::instance());
    // Removes the arrow buttons of a vertical bar, leaving its full height to the track.
    q->setStyleSheet(QStringLiteral("QScrollBar:vertical { margin: 0; }"
                                    "QScrollBar::add-line:vertical { height: 0; margin: 0; }"
                                    "QScrollBar::sub-line:vertical { height: 0; margin: 0; }"));

    stateMachine->start();
}

QtMaterialScrollBar::QtMaterialScrollBar(QWidget* parent)
    : QScrollBar(parent)
    , m_d(new QtMaterialScrollBarPrivate(this))
{
    m_d->init();
}

QtMaterialScrollBar::QtMaterialScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
    , m_d(new QtMaterialScrollBarPrivate(this))
{
    m_d->init();
}

QtMaterialScrollBar::~QtMaterialScrollBar() = default;

QSize QtMaterialScrollBar::sizeHint() const
{
    // The thickness is 10 pixels; the length of 1 leaves the real length to the layout.
    return orientation() == Qt::Horizontal ? QSize(1, 10) : QSize(10, 1);
}

void QtMaterialScrollBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialScrollBar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialScrollBar::useThemeColors() const
{
    Q_D(const QtMaterialScrollBar);
    return d->useThemeColors;
}

void QtMaterialScrollBar::setCanvasColor(const QColor& color)
{
    Q_D(QtMaterialScrollBar);
    d->canvasColor = color;
    // One flag serves all three colours. After setting just this one, the other two still return
    // their defaults, because their stored colours are invalid.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::canvasColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (d->useThemeColors || !d->canvasColor.isValid())
        return QColor(0x26, 0x34, 0x40);
    return d->canvasColor;
}

void QtMaterialScrollBar::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialScrollBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::backgroundColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QColor(0x3d, 0x53, 0x66);
    return d->backgroundColor;
}

void QtMaterialScrollBar::setSliderColor(const QColor& color)
{
    Q_D(QtMaterialScrollBar);
    d->sliderColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::sliderColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (d->useThemeColors || !d->sliderColor.isValid())
        return QColor(0x26, 0x34, 0x40);
    return d->sliderColor;
}

void QtMaterialScrollBar::setHideOnMouseOut(bool value)
{
    Q_D(QtMaterialScrollBar);
    d->hideOnMouseOut = value;
    update();
}

bool QtMaterialScrollBar::hideOnMouseOut() const
{
    Q_D(const QtMaterialScrollBar);
    return d->hideOnMouseOut;
}

QtMaterialScrollBarStateMachine* QtMaterialScrollBar::stateMachine() const
{
    Q_D(const QtMaterialScrollBar);
    return d->stateMachine;
}

void QtMaterialScrollBar::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialScrollBar);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.fillRect(rect(), canvasColor());

    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    // Applies to the track and handle drawn from here on; the canvas above is already painted at
    // full opacity. With hiding off, both are drawn opaque.
    if (d->hideOnMouseOut)
        painter.setOpacity(d->stateMachine->opacity());

    // A bar 10 pixels wide leaves a track 6 wide, so the corner radius of 3 makes its ends fully
    // round.
    const QRect track = rect().adjusted(2, 2, -2, -2);
    QPainterPath path;
    path.addRoundedRect(track, 3, 3);
    // Also trims the handle, which is drawn over the full thickness of the bar.
    painter.setClipPath(path);
    painter.drawRect(track);

    // Without a usable range there is no handle to place.
    const int span = maximum() - minimum() + pageStep() - 1;
    // A range of 0 to 0 with a page step of 1 gives a span of 0, which would be a division by zero
    // below.
    if (span <= 0)
        return;

    const bool horizontal = orientation() == Qt::Horizontal;
    // Pixels per step, as a real number so that small ratios are not cut to 0. With a range of 0
    // to 90, a page step of 11 and a height of 200, the span is 100 and the ratio 2; position 30
    // then puts the handle at 60 with a length of 22.
    const qreal q = (horizontal ? width() : height()) / qreal(span);
    const int start = int(sliderPosition() * q);
    const int length = int(pageStep() * q);
    const QRect handle = horizontal ? QRect(start, 0, length, height())
                                    : QRect(0, start, width(), length);

    painter.setBrush(sliderColor());
    painter.drawRoundedRect(handle, 9, 9);
}

void QtMaterialScrollBar::sliderChange(SliderChange change)
{
    Q_D(QtMaterialScrollBar);
    // Only value changes are reported, not changes of range, steps or orientation. The event must
    // be allocated with new, because the state machine takes ownership and handles it later.
    if (change == QAbstractSlider::SliderValueChange && d->stateMachine)
        d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(16));
    // Called for each kind of change, since the base class requests the repaint that moves the
    // handle.
    QScrollBar::sliderChange(change);
}
