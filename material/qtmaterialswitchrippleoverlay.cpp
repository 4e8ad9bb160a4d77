/*
 * Shows a ripple around the knob of a switch on each toggle while the switch is enabled. The
 * overlay filters the thumb's events: every paint of the thumb makes it move along and recolour
 * its running ripples, so it needs no animation of its own to keep up.
 */
#include "material/qtmaterialswitchrippleoverlay.h"
#include "material/qtmaterialripple.h"
#include "material/qtmaterialswitch.h"
#include "material/qtmaterialswitchthumb.h"
#include "material/qtmaterialswitchtrack.h"

#include <QEvent>
#include <QPropertyAnimation>

QtMaterialSwitchRippleOverlay::QtMaterialSwitchRippleOverlay(QtMaterialSwitchThumb* thumb,
                                                             QtMaterialSwitchTrack* track,
                                                             QtMaterialSwitch* parent)
    : QtMaterialRippleOverlay(parent->parentWidget())
    , m_switch(parent)
    , m_thumb(thumb)
    , m_track(track)
{
    // Here parent is the switch, while the widget parent set above is the switch's own parent,
    // which may be null.
    connect(parent, &QAbstractButton::toggled, this, &QtMaterialSwitchRippleOverlay::addSwitchRipple);
    thumb->installEventFilter(this);
}

QtMaterialSwitchRippleOverlay::~QtMaterialSwitchRippleOverlay() = default;

void QtMaterialSwitchRippleOverlay::addSwitchRipple()
{
    // A disabled switch can still be toggled by code; it then shows no ripple.
    if (!m_switch->isEnabled())
        return;

    const bool horizontal = m_switch->orientation() == Qt::Horizontal;
    // For a track 48 px high r is 34 and the centre (34, 44). At shift 0 the overlay starts 10 px
    // left of and 20 px above the switch, which puts the centre at (24, 24) in the switch, the
    // middle of the knob.
    const int r = horizontal ? m_track->height() / 2 + 10 : m_track->width() / 2 + 10;

    auto* ripple = new QtMaterialRipple(QPoint(r, r + 10));
    ripple->setColor(m_track->trackColor());
    ripple->radiusAnimation()->setEndValue(r);
    ripple->opacityAnimation()->setStartValue(0.8);
    addRipple(ripple);
}

bool QtMaterialSwitchRippleOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        setGeometry(overlayGeometry());
        const QList<QtMaterialRipple*> live = ripples();
        for (QtMaterialRipple* ripple : live)
            ripple->setColor(m_track->trackColor());
    }
    return QtMaterialRippleOverlay::eventFilter(watched, event);
}

// The result is in the coordinates of the switch's parent, which is the overlay's parent too.
QRect QtMaterialSwitchRippleOverlay::overlayGeometry() const
{
    const qreal o = m_thumb->offset();
    const QRect g = m_switch->geometry();
    if (m_switch->orientation() == Qt::Horizontal)
        return g.adjusted(int(o - 10), -20, int(o + 10), 20);
    return g.adjusted(-10, int(o - 20), 10, int(o + 20));
}
