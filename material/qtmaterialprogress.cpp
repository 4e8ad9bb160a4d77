/*
 * Draws a progress bar as a thin rounded track with a fill clipped to it. An endless animation
 * writes the delegate's offset, the delegate requests a repaint, and paintEvent() reads the offset
 * back to place the moving block. In the other mode the fill comes from the value and range of
 * QProgressBar. Colours come from the theme unless a caller has set them.
 */
#include "material/qtmaterialprogress.h"
#include "material/qtmaterialprogress_p.h"
#include "material/qtmaterialprogressdelegate.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

QtMaterialProgressPrivate::QtMaterialProgressPrivate(QtMaterialProgress* q)
    : q_ptr(q)
{
}

void QtMaterialProgressPrivate::init()
{
    Q_Q(QtMaterialProgress);

    delegate = new QtMaterialProgressDelegate(q);
    progressType = Material::IndeterminateProgress;
    useThemeColors = true;

    auto* animation = new QPropertyAnimation(q);
    // The name is looked up at run time and must match the delegate's Q_PROPERTY.
    animation->setPropertyName("offset");
    animation->setTargetObject(delegate);
    animation->setStartValue(0);
    animation->setEndValue(1);
    animation->setDuration(1000);
    // A loop count of -1 repeats until stopped. The animation is started whatever the progress
    // type, so it keeps requesting repaints for a known value too.
    animation->setLoopCount(-1);
    animation->start();
}

QtMaterialProgress::QtMaterialProgress(QWidget* parent)
    : QProgressBar(parent)
    , m_d(new QtMaterialProgressPrivate(this))
{
    m_d->init();
}

QtMaterialProgress::~QtMaterialProgress() = default;

void QtMaterialProgress::setProgressType(Material::ProgressType type)
{
    Q_D(QtMaterialProgress);
    d->progressType = type;
    update();
}

Material::ProgressType QtMaterialProgress::progressType() const
{
    Q_D(const QtMaterialProgress);
    return d->progressType;
}

void QtMaterialProgress::setUseThemeColors(bool state)
{
    Q_D(QtMaterialProgress);
    if (d->useThemeColors == state)
        return;
    d->useThemeColors = state;
    update();
}

bool QtMaterialProgress::useThemeColors() const
{
    Q_D(const QtMaterialProgress);
    return d->useThemeColors;
}

void QtMaterialProgress::setProgressColor(const QColor& color)
{
    Q_D(QtMaterialProgress);
    d->progressColor = color;
    // The flag covers both colours. With only this one set, the background still gets theme colour
    // 11, since its own colour is invalid.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialProgress::progressColor() const
{
    Q_D(const QtMaterialProgress);
    if (d->useThemeColors || !d->progressColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->progressColor;
}

void QtMaterialProgress::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialProgress);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialProgress::backgroundColor() const
{
    Q_D(const QtMaterialProgress);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(11);
    return d->backgroundColor;
}

QtMaterialProgressDelegate* QtMaterialProgress::delegate() const
{
    Q_D(const QtMaterialProgress);
    return d->delegate;
}

void QtMaterialProgress::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialProgress);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? backgroundColor() : QtMaterialStyle::instance().themeColor(12));

    QPainterPath track;
    // The track is 6 pixels high and centred: a height of 30 puts it from 12 to 18. The clip trims
    // the full-height rectangles below to this shape.
    track.addRoundedRect(0, height() / 2 - 3, width(), 6, 3, 3);
    painter.setClipPath(track);
    painter.drawRect(rect());

    if (!isEnabled())
        return;

    painter.setBrush(progressColor());
    const int w = width();
    if (d->progressType == Material::IndeterminateProgress) {
        // The block is as wide as the bar and travels from -w to w. At width 200 an offset of 0.25
        // puts it at -100, covering the left half; 0.5 covers the whole track, and 1 has moved it
        // out on the right.
        painter.drawRect(int(2 * w * d->delegate->offset() - w), 0, w, height());
    } else if (maximum() != minimum()) {
        // An empty range has no share to show.
        const qreal share = qreal(value() - minimum()) * w / (maximum() - minimum());
        // With a range of 0 to 50, a value of 20 and a width of 200, the share is 80 pixels.
        painter.drawRect(0, 0, int(share), height());
    }
}
