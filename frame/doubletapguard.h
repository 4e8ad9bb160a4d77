#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWindow;

// On a touch screen a tap twice is common. When the first tap closes a dialog, the
// second would land on whatever lay beneath it (a tile, a button) and act there; the
// guard lets that press go nowhere. A press is the second of a double tap when it
// comes within the system's double-click interval of the last press on the dialog, by
// the events' own timestamps, and lies where the dialog was; its release and moves go
// with it. Every other press goes on. One guard watches every dialog of the
// application, at the place where the window system hands input over.
class DoubleTapGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the application from now on (once, however often it is called).
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DoubleTapGuard(QObject *parent);

    // The window that took the last press that went on, and its time.
    QPointer<QWindow> m_pressedWindow;
    ulong m_pressedAt = 0;
    // Where a dialog closed after a press on it lay, and that press's time; armed until
    // the next press.
    bool m_armed = false;
    QRect m_closedRect;
    ulong m_closingPressAt = 0;
    // A second press went nowhere: so does the rest of it, up to its release.
    bool m_swallowing = false;
};
