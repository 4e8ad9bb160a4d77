/*
 * Paints a pulsing alarm screen and turns a drag along a track into one signalsPageBack for the
 * room last entered. A timer, started on show and stopped on hide, advances the pulse step and
 * asks for a repaint. Each repaint first lays out the track for the current size and puts the knob
 * back at rest unless a drag runs, so m_dragging decides who sets the knob's place. The mouse
 * handlers move the knob and check whether it has reached the end.
 */
#include "schedules_security/pagesecuritypanic.h"

#include "core/broadcastsocket.h"
#include "material/qtmaterialstyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kPulseMs = 100;
constexpr int kLastStep = 10;
constexpr int kTrackWidth = 400;
constexpr int kTrackHeight = 50;
constexpr int kKnobSize = 32;
constexpr int kPictureSize = 192;

} // namespace

PageSecurityPanic::PageSecurityPanic(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    // The page stays built once left: the pulse runs only while it is on screen.
    m_pulseTimer.setInterval(kPulseMs);
    connect(&m_pulseTimer, &QTimer::timeout, this, &PageSecurityPanic::slotsDrawEllipse);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSecurityPanic::slotsPageEnter);
}

PageSecurityPanic::Pulse PageSecurityPanic::pulseOf(int step)
{
    // 128 / l and l x 100 with l = 1.5 - step / 10, in tenths so that no
    // rounding of l moves a value across a whole number.
    const int tenths = 15 - step;
    // Step 0 gives 1280 / 15 = 85 pixels at alpha 150, step 10 gives 1280 / 5 = 256 pixels at
    // alpha 50: the disc fades as it grows. A step of 15 would divide by zero, so the range 0 to
    // 10 matters.
    return {1280 / tenths, tenths * 10};
}

QRect PageSecurityPanic::trackFor(const QSize &page)
{
    // On an 800 x 600 page this is x 200, y 539, 400 x 50, which leaves 11 pixels free below the
    // track.
    return QRect((page.width() - kTrackWidth) / 2, page.height() - 61, kTrackWidth, kTrackHeight);
}

QRect PageSecurityPanic::knobAtRest(const QRect &track)
{
    // The 9 pixels centre the knob in the track's height: (50 - 32) / 2.
    return QRect(track.left() + 20, track.top() + 9, kKnobSize, kKnobSize);
}

void PageSecurityPanic::slotsPageEnter(QString roomId)
{
    // The connection stays up while the page is hidden; the check keeps m_roomId from taking an
    // argument meant for another page.
    if (!isVisible())
        return;
    m_roomId = roomId.toInt();
}

void PageSecurityPanic::showEvent(QShowEvent *event)
{
    m_pulseTimer.start();
    MyDialog::showEvent(event);
}

void PageSecurityPanic::hideEvent(QHideEvent *event)
{
    m_pulseTimer.stop();
    MyDialog::hideEvent(event);
}

void PageSecurityPanic::slotsDrawEllipse()
{
    m_pulseStep = m_pulseStep + 1 > kLastStep ? 0 : m_pulseStep + 1;
    update();
}

void PageSecurityPanic::layOut()
{
    m_track = trackFor(size());
    if (!m_dragging)
        m_knob = knobAtRest(m_track);
}

void PageSecurityPanic::paintEvent(QPaintEvent *event)
{
    layOut();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 10, 10);
    painter.setClipPath(clip);

    const QFont font = QtMaterialStyle::instance().themeFont(8);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 20, w, 30), Qt::AlignCenter,
                     metrics.elidedText(tr("Please keep calm,help is on the way"), Qt::ElideRight, w));

    const Pulse pulse = pulseOf(m_pulseStep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0, pulse.alpha));
    painter.drawEllipse(QRect((w - pulse.diameter) / 2, (h - pulse.diameter) / 2, pulse.diameter, pulse.diameter));

    painter.drawPixmap(QRect((w - kPictureSize) / 2, (h - kPictureSize) / 2, kPictureSize, kPictureSize),
                       QPixmap(QStringLiteral(":/myImages/png/icon-security-sos.png")));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.drawRoundedRect(m_track, 10, 10);
    painter.drawText(m_track, Qt::AlignCenter, metrics.elidedText(tr("Slide to disarm"), Qt::ElideRight, kTrackWidth));

    const QString knob = m_dragging ? QStringLiteral(":/myImages/png/icon-security-unlock.png")
                                    : QStringLiteral(":/myImages/png/icon-security-lock.png");
    painter.drawPixmap(m_knob, QPixmap(knob));
    MyDialog::paintEvent(event);
}

void PageSecurityPanic::centreKnobOn(int x)
{
    m_knob = QRect(QPoint(x - kKnobSize / 2, m_track.top() + 9), QSize(kKnobSize, kKnobSize));
}

bool PageSecurityPanic::knobAtEnd() const
{
    // QRect::right() is left + width - 1. With the track at 200 to 599, the knob centred on x
    // spans x - 16 to x + 15, so x = 584 is the first position that counts as the end.
    return m_knob.right() >= m_track.right();
}

void PageSecurityPanic::mousePressEvent(QMouseEvent *event)
{
    // A press before the first repaint finds the track where the repaint will put it.
    if (m_track.isNull())
        layOut();
    const QPoint at = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton && m_track.contains(at) && m_knob.contains(at)) {
        m_dragging = true;
        centreKnobOn(at.x());
        update();
    }
    MyDialog::mousePressEvent(event);
}

void PageSecurityPanic::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->localPos().toPoint();
    // Moves outside the track leave the knob where it was, yet the drag goes on and picks up again
    // once the pointer is back inside.
    if (m_dragging && m_track.contains(at)) {
        centreKnobOn(at.x());
        update();
        if (knobAtEnd()) {
            // Ended before the signal: its listeners may open a dialog whose
            // event loop delivers further moves.
            m_dragging = false;
            emit g_broadcastSocket.signalsPageBack(m_roomId);
        }
    }
    MyDialog::mouseMoveEvent(event);
}

void PageSecurityPanic::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragging = false;
        // update() merely schedules a repaint, so knobAtEnd() still sees the dragged position; a
        // repaint done here would first return the knob to rest.
        update();
        if (knobAtEnd())
            emit g_broadcastSocket.signalsPageBack(m_roomId);
    }
    MyDialog::mouseReleaseEvent(event);
}
