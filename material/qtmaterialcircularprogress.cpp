/*
 * Draws progress as a ring, either a running dash or an arc that shows the share done. init()
 * starts an endless group of animations that write the dash length, dash offset and angle into the
 * delegate, and paintEvent() reads them back for the indeterminate type. For the other type it
 * uses the value and range of QProgressBar instead. A disabled widget shows a cross in place of
 * either.
 */
#include "material/qtmaterialcircularprogress.h"
#include "material/qtmaterialcircularprogress_p.h"
#include "material/qtmaterialcircularprogressdelegate.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

QtMaterialCircularProgressPrivate::QtMaterialCircularProgressPrivate(QtMaterialCircularProgress* q)
    : q_ptr(q)
{
}

void QtMaterialCircularProgressPrivate::init()
{
    Q_Q(QtMaterialCircularProgress);

    delegate = new QtMaterialCircularProgressDelegate(q);
    progressType = Material::IndeterminateProgress;
    penWidth = 6.25;
    size = 64;
    useThemeColors = true;

    q->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto* group = new QParallelAnimationGroup(q);
    // Loops for ever, whichever type is shown, so changing the type needs no start or stop. The
    // three animations have the same duration, which makes them wrap round together.
    group->setLoopCount(-1);

    auto* length = new QPropertyAnimation(q);
    length->setPropertyName("dashLength");
    length->setTargetObject(delegate);
    length->setEasingCurve(QEasingCurve::InOutQuad);
    // Lengths and offsets are in fiftieths of the ring's size, measured in pen widths. The dash
    // starts as little more than a dot, grows to 20 and keeps that length while the offset moves
    // it on.
    length->setStartValue(0.1);
    length->setKeyValueAt(0.15, 0.2);
    length->setKeyValueAt(0.6, 20);
    length->setKeyValueAt(0.7, 20);
    length->setEndValue(20);
    length->setDuration(2050);

    auto* offset = new QPropertyAnimation(q);
    offset->setPropertyName("dashOffset");
    offset->setTargetObject(delegate);
    offset->setEasingCurve(QEasingCurve::InOutSine);
    offset->setStartValue(0);
    offset->setKeyValueAt(0.15, 0);
    offset->setKeyValueAt(0.6, -7);
    offset->setKeyValueAt(0.7, -7);
    // With size 64 and pen width 6.25 the ring is about 25.1 of these units long, so an offset of
    // -25 pushes the dash almost wholly past the end of the path. Only a dot is left, much like
    // the first frame, and the loop restarts without a visible jump.
    offset->setEndValue(-25);
    offset->setDuration(2050);

    auto* angle = new QPropertyAnimation(q);
    angle->setPropertyName("angle");
    angle->setTargetObject(delegate);
    angle->setStartValue(0);
    // Nearly two full turns; 720 would be the same position as 0, the first frame of the next
    // loop.
    angle->setEndValue(719);
    angle->setDuration(2050);

    group->addAnimation(length);
    group->addAnimation(offset);
    group->addAnimation(angle);
    group->start();
}

QtMaterialCircularProgress::QtMaterialCircularProgress(QWidget* parent)
    : QProgressBar(parent)
    , m_d(new QtMaterialCircularProgressPrivate(this))
{
    m_d->init();
}

QtMaterialCircularProgress::~QtMaterialCircularProgress() = default;

void QtMaterialCircularProgress::setProgressType(Material::ProgressType type)
{
    Q_D(QtMaterialCircularProgress);
    d->progressType = type;
    update();
}

Material::ProgressType QtMaterialCircularProgress::progressType() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->progressType;
}

void QtMaterialCircularProgress::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCircularProgress);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialCircularProgress::useThemeColors() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->useThemeColors;
}

void QtMaterialCircularProgress::setLineWidth(qreal width)
{
    Q_D(QtMaterialCircularProgress);
    d->penWidth = width;
    update();
    // sizeHint() depends on the pen width, so the layout has to ask for it again.
    updateGeometry();
}

qreal QtMaterialCircularProgress::lineWidth() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->penWidth;
}

void QtMaterialCircularProgress::setSize(int size)
{
    Q_D(QtMaterialCircularProgress);
    d->size = size;
    update();
    updateGeometry();
}

// Hides QWidget::size(): on this type the call gives the diameter of the ring, not the extent of
// the widget.
int QtMaterialCircularProgress::size() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->size;
}

void QtMaterialCircularProgress::setColor(const QColor& color)
{
    Q_D(QtMaterialCircularProgress);
    d->color = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialCircularProgress::color() const
{
    Q_D(const QtMaterialCircularProgress);
    if (d->useThemeColors || !d->color.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->color;
}

QSize QtMaterialCircularProgress::sizeHint() const
{
    Q_D(const QtMaterialCircularProgress);
    // Leaves room for the pen, half of which lies outside the ring on each side, and a small
    // margin: 64 + 6.25 + 8 is cut to 78.
    const int side = int(d->size + d->penWidth + 8);
    return QSize(side, side);
}

QtMaterialCircularProgressDelegate* QtMaterialCircularProgress::delegate() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->delegate;
}

void QtMaterialCircularProgress::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialCircularProgress);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(d->penWidth);

    if (!isEnabled()) {
        pen.setColor(QtMaterialStyle::instance().themeColor(11));
        painter.setPen(pen);
        // The cross reaches 20 pixels each way from the centre, whatever the ring's size: in a
        // widget 78 wide, cx is 38 and the lines run from 18 to 58.
        const int cx = (width() - 1) / 2;
        const int cy = (height() - 1) / 2;
        painter.drawLine(cx - 20, cy - 20, cx + 20, cy + 20);
        painter.drawLine(cx + 20, cy - 20, cx - 20, cy + 20);
        return;
    }

    if (d->progressType == Material::IndeterminateProgress) {
        // Moves the origin to the centre first, so that the rotation turns the ring in place.
        painter.translate(width() / 2, height() / 2);
        painter.rotate(d->delegate->angle());
    }

    pen.setColor(color());

    if (d->progressType == Material::IndeterminateProgress) {
        QVector<qreal> pattern;
        // Dash patterns count in pen widths. At size 64 and dash length 20 the dash is 25.6
        // widths, or 160 pixels with a 6.25 pen, and the gap of about 38 widths is longer than the
        // whole ring of 201 pixels, so no second dash appears.
        pattern << d->size * d->delegate->dashLength() / 50 << (d->size * 30) / 50;
        pen.setDashPattern(pattern);
        pen.setDashOffset(d->size * d->delegate->dashOffset() / 50);
        painter.setPen(pen);
        const int h = d->size / 2;
        painter.drawEllipse(QRect(QPoint(-h, -h), QPoint(h - 1, h - 1)));
        return;
    }

    // An empty range has no share to show.
    if (maximum() == minimum())
        return;

    painter.setPen(pen);
    const int x = int((width() - d->size) * 0.5);
    const int y = int((height() - d->size) * 0.5);
    // Negative angles run clockwise in Qt. A value of 25 in a range of 0 to 100 gives -90 degrees.
    const qreal degrees = -qreal(value() - minimum()) * 360 / (maximum() - minimum());
    // drawArc() counts in sixteenths of a degree, and 90 * 16 is the top of the ring; the quarter
    // above becomes a span of -1440.
    painter.drawArc(x, y, d->size, d->size, 90 * 16, int(degrees * 16));
}
