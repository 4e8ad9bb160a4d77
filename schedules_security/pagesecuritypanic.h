#pragma once

#include "frame/mydialog.h"

#include <QRect>
#include <QTimer>

// "Security Panic": the alarm screen shown while a room's panel is in panic
// mode. A red disc pulses behind the SOS picture; sliding the knob to the end
// of the track emits signalsPageBack(room id) once, on which the room's
// security tile disarms the panel. The page itself sends nothing on the bus.
class PageSecurityPanic : public MyDialog
{
    Q_OBJECT

public:
    PageSecurityPanic(const QString &id, const QString &name, QWidget *parent = nullptr);

    // The pulse disc of a step (0..10): its diameter and alpha.
    struct Pulse
    {
        int diameter;
        int alpha;
    };
    static Pulse pulseOf(int step);

    int roomId() const { return m_roomId; }
    int pulseStep() const { return m_pulseStep; }
    bool isDragging() const { return m_dragging; }
    bool isPulsing() const { return m_pulseTimer.isActive(); }
    // The track and the knob as the last repaint (or a drag) laid them out.
    QRect track() const { return m_track; }
    QRect knob() const { return m_knob; }
    // Where the track lies on a page of this size, and the knob at rest in it.
    static QRect trackFor(const QSize &page);
    static QRect knobAtRest(const QRect &track);

public slots:
    void slotsPageEnter(QString roomId);
    void slotsDrawEllipse();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void centreKnobOn(int x);
    bool knobAtEnd() const;
    void layOut();

    int m_roomId = 0;
    int m_pulseStep = 0;
    bool m_dragging = false;
    QRect m_track;
    QRect m_knob;
    QTimer m_pulseTimer;
};
