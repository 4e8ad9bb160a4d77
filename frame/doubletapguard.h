#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class QWindow;

// On a touch screen a tap twice is common. When the first tap closes a dialog (or a
// drop-down list), the second would land on whatever lay beneath it (a tile, a button)
// and act there; when the first tap opens one, the second would act in it. The guard
// lets that second press go nowhere. A press is the second of a double tap when it
// comes within the system's double-click interval of the tap that closed or opened the
// dialog, by the events' own timestamps, and within its double-click distance of it; its
// release, double click and drag go with it. Every other press goes on at once, and a
// dialog that a key closed arms nothing. One guard watches every dialog and drop-down
// list of the application, at the place where the window system hands input over.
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

    // A press that went on: where on the screen, when, and whether a finger made it.
    struct Press
    {
        QPointer<QWindow> window;
        QPoint at;
        ulong time = 0;
        bool touch = false;
    };

    // Whether the mouse event is the second press of a double tap whose first armed the guard.
    bool isSecondTap(QObject *watched, const QMouseEvent *press) const;
    // A dialog or drop-down list shown or hidden.
    void windowShown(QWidget *window);
    void windowHidden(QWidget *window);

    // The last press that went on, while no key came after it.
    Press m_last;
    bool m_lastValid = false;
    // The press that closed a dialog or opened one, until the next press.
    Press m_arming;
    bool m_closed = false;
    QPointer<QWindow> m_opened;
    // A second press went nowhere: so does the rest of it, up to its release.
    bool m_swallowing = false;
};
