/*
 * Runs a spinner from one timer: each tick advances the angle and asks for a repaint, and painting
 * works out all twelve capsules from that angle. m_timerId doubles as the running flag, -1 meaning
 * stopped, so starting, stopping and changing the delay each keep it in step with the live timer.
 */
#include "material/qprogressindicator.h"

#include <QPainter>

QProgressIndicator::QProgressIndicator(QWidget* parent)
    : QWidget(parent)
    , m_angle(0)
    , m_timerId(-1)
    , m_delay(40)
    , m_displayedWhenStopped(false)
    , m_color(Qt::darkGray)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(64, 64);
}

bool QProgressIndicator::isAnimated() const
{
    return m_timerId != -1;
}

bool QProgressIndicator::isDisplayedWhenStopped() const
{
    return m_displayedWhenStopped;
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::startAnimation()
{
    // The pages place it at the middle of their top edge.
    if (QWidget* parent = parentWidget())
        move(parent->width() / 2, 0);

    m_angle = 0;
    // Kills a timer that is already running, so a second start does not leave two of them ticking.
    stopAnimation();
    m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    // A running timer keeps the interval it was started with, so it is replaced; the angle stays
    // and the spin goes on from there.
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_delay = delay;
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    } else {
        m_delay = delay;
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(QColor color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent*)
{
    m_angle = (m_angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent*)
{
    if (!m_displayedWhenStopped && !isAnimated())
        return;

    const int w = width();
    const int h = height();
    const int side = qMin(w, h);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal r = (side - 1) * 0.5;
    const int outer = int(r);
    const int inner = int(r * 0.38);
    // For a side of 64, r is 31.5, outer 31 and inner 11, which gives capsules 20 long and 4 wide.
    const int length = outer - inner;
    const int capsule = side > 32 ? int(length * 0.23) : int(length * 0.35);
    const int corner = capsule / 2;

    for (int i = 0; i < 12; ++i) {
        QColor color = m_color;
        // Replaces any alpha the set colour had: capsule 0 is opaque, capsule 6 half transparent.
        color.setAlphaF(1.0 - i / 12.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.save();
        painter.translate((w - 1) / 2, (h - 1) / 2);
        painter.rotate(m_angle - 30 * i);
        painter.drawRoundedRect(int(-capsule * 0.5), -outer, capsule, length, corner, corner);
        painter.restore();
    }
}
