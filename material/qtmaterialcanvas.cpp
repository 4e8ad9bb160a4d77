/*
 * Builds a scroll area whose content is dragged directly and which fills its own background.
 * Construction runs init() once for the frame and the drag gesture, then setOrientation(), which
 * hands over to setupScrolling() for the scroll bar and the overshoot rules of that axis. The
 * colour setters only store values and ask the viewport to repaint; paintEvent() then gets the
 * colour to use from color().
 */
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcanvas_p.h"
#include "material/qtmaterialscrollbar.h"

#include <QPainter>
#include <QScroller>
#include <QTouchDevice>

QtMaterialCanvasPrivate::QtMaterialCanvasPrivate(QtMaterialCanvas* q)
    : q_ptr(q)
{
}

void QtMaterialCanvasPrivate::init()
{
    Q_Q(QtMaterialCanvas);

    orientation = Qt::Vertical;
    useThemeColors = true;
    q->setFrameShape(QFrame::NoFrame);

    // Without a touch screen the left mouse button drags the content.
    QScroller::grabGesture(q->viewport(), QTouchDevice::devices().isEmpty()
                                              ? QScroller::LeftMouseButtonGesture
                                              : QScroller::TouchGesture);
}

// Works on the viewport's scroller, the same object that init() grabbed the gesture for, because
// the viewport receives the drag input.
void QtMaterialCanvasPrivate::setupScrolling()
{
    Q_Q(QtMaterialCanvas);

    QScroller* scroller = QScroller::scroller(q->viewport());
    // This is a copy, so the changes below have no effect until setScrollerProperties() hands it
    // back at the end.
    QScrollerProperties properties = scroller->scrollerProperties();

    const QVariant on = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn);
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    if (orientation == Qt::Vertical) {
        // The scroll area takes ownership of the new bar and deletes the one it replaces, so a
        // pointer to the old bar must not be kept across a change of orientation.
        q->setVerticalScrollBar(new QtMaterialScrollBar(Qt::Vertical));
        q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, on);
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    } else {
        q->setHorizontalScrollBar(new QtMaterialScrollBar(Qt::Horizontal));
        q->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, on);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    }
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.1);
    // The distance factors are shares of the viewport: with a height of 400, content can be pulled
    // or flung at most 40 pixels past its end.
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);

    scroller->setScrollerProperties(properties);
}

QtMaterialCanvas::QtMaterialCanvas(QWidget* parent)
    : QtMaterialCanvas(Qt::Vertical, parent)
{
}

// init() must come first, as it resets the orientation to vertical and would undo the one passed
// in.
QtMaterialCanvas::QtMaterialCanvas(Qt::Orientation orientation, QWidget* parent)
    : QScrollArea(parent)
    , m_d(new QtMaterialCanvasPrivate(this))
{
    m_d->init();
    setOrientation(orientation);
}

QtMaterialCanvas::~QtMaterialCanvas() = default;

void QtMaterialCanvas::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialCanvas);
    d->orientation = orientation;
    d->setupScrolling();
}

Qt::Orientation QtMaterialCanvas::orientation() const
{
    Q_D(const QtMaterialCanvas);
    return d->orientation;
}

void QtMaterialCanvas::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCanvas);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    viewport()->update();
}

bool QtMaterialCanvas::useThemeColors() const
{
    Q_D(const QtMaterialCanvas);
    return d->useThemeColors;
}

void QtMaterialCanvas::setColor(const QColor& color)
{
    Q_D(QtMaterialCanvas);
    d->color = color;
    // Without this, color() would go on returning the built-in background and ignore the colour
    // just stored.
    d->useThemeColors = false;
    viewport()->update();
}

QColor QtMaterialCanvas::color() const
{
    Q_D(const QtMaterialCanvas);
    if (d->useThemeColors || !d->color.isValid())
        return QColor(0x26, 0x34, 0x40);
    return d->color;
}

void QtMaterialCanvas::paintEvent(QPaintEvent*)
{
    // A scroll area's paint events are for its viewport, so the painter has to be opened there and
    // not on the canvas itself.
    QPainter painter(viewport());
    painter.fillRect(0, 0, width(), height(), color());
}
