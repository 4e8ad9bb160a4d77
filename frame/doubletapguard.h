#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QScreen;
class QWidget;
class QWindow;

// On a touch screen a tap twice is common. When the first tap closes a dialog (or a
// drop-down list) or changes the page, the second would land on whatever lies there now
// (a tile, a button, the menu bar's project choice under Back) and act there; when the
// first tap opens a dialog, the second would act in it. The guard lets that second press
// go nowhere. A press is the second of a double tap when it comes within the system's
// double-click interval of the tap that closed or opened the dialog or changed the page,
// by the events' own timestamps, and within a finger's reach of it; its release, double
// click and drag go with it. Every other press goes on at once, and a dialog that a key
// closed, or a page that a key or the program changed, arms nothing. One guard watches
// every dialog and drop-down list of the application, at the place where the window
// system hands input over.
class DoubleTapGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the application from now on (once, however often it is called).
    static void install();

    // How far from the first press, each way, a second press still belongs to the same
    // double tap on that screen: a finger's second tap lands several pixels off, farther
    // than a mouse's double-click distance.
    static int reach(const QScreen *screen, bool touch);

    // The tap whose press or release is being handled right now (0: none), for a page
    // change that starts now and may run the event loop before it is done.
    static quint64 tapInHand();
    // The page changed at the request that `tapInHand()` answered `tap` for: unless another
    // press came since, the next press of that tap's double tap goes nowhere.
    static void pageChanged(quint64 tap);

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
        // Counts the presses that went on, so a page change knows whether it is still its tap's.
        quint64 serial = 0;
    };

    // Whether the mouse event is the second press of a double tap whose first armed the guard.
    bool isSecondTap(QObject *watched, const QMouseEvent *press) const;
    // A dialog or drop-down list shown or hidden.
    void windowShown(QWidget *window);
    void windowHidden(QWidget *window);

    // The last press that went on, while no key came after it.
    Press m_last;
    bool m_lastValid = false;
    // The press or release of m_last is being handled: what it does now is the tap's.
    bool m_inHand = false;
    // The press that closed a dialog or opened one, or changed the page, until the next press.
    Press m_arming;
    bool m_closed = false;
    QPointer<QWindow> m_opened;
    // A second press went nowhere: so does the rest of it, up to its release.
    bool m_swallowing = false;
};
