#include "frame/doubletapguard.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <cmath>

namespace {

// Where a finger's second tap of a double tap lands, around its first.
constexpr qreal kFingerReachMm = 6;
// Never so far that a deliberate tap on the next control (a menu-bar icon 44 px on)
// goes nowhere, whatever density a screen claims.
constexpr int kMostReachPx = 40;

QPointer<DoubleTapGuard> s_guard;

// A dialog, or a drop-down list (a combo box's, a menu): a window of its own that a tap
// opens or closes.
bool isGuardedWindow(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow()
           && (qobject_cast<QDialog *>(widget) || widget->windowType() == Qt::Popup);
}

bool byFinger(const QMouseEvent *event)
{
    return event->source() != Qt::MouseEventNotSynthesized;
}

} // namespace

void DoubleTapGuard::install()
{
    if (!qApp || s_guard)
        return;
    s_guard = new DoubleTapGuard(qApp);
    qApp->installEventFilter(s_guard);
}

int DoubleTapGuard::reach(const QScreen *screen, bool touch)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    const int system = touch ? hints->touchDoubleTapDistance() : hints->mouseDoubleClickDistance();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return system;
    // Pixels per inch as the events count them. A screen that tells no size, or far too
    // large a one, still gets a finger's reach at the usual density.
    qreal dpi = screen->physicalDotsPerInch();
    if (!std::isfinite(dpi) || dpi < screen->logicalDotsPerInch())
        dpi = screen->logicalDotsPerInch();
    const int finger = qMin(kMostReachPx, qRound(kFingerReachMm * dpi / 25.4));
    return qMax(system, finger);
}

quint64 DoubleTapGuard::tapInHand()
{
    return s_guard && s_guard->m_inHand && s_guard->m_lastValid ? s_guard->m_last.serial : 0;
}

void DoubleTapGuard::pageChanged(quint64 tap)
{
    // A press since (one that closed the unlock question on the way) has armed what it did itself.
    if (!s_guard || tap == 0 || tap != s_guard->m_last.serial)
        return;
    s_guard->m_arming = s_guard->m_last;
    s_guard->m_closed = true;
    s_guard->m_opened = nullptr;
}

DoubleTapGuard::DoubleTapGuard(QObject *parent)
    : QObject(parent)
{
}

bool DoubleTapGuard::isSecondTap(QObject *watched, const QMouseEvent *press) const
{
    if (!m_closed && !m_opened)
        return false;
    // A clock that went back tells nothing of a double tap.
    const qint64 since = qint64(press->timestamp()) - qint64(m_arming.time);
    const QStyleHints *hints = QGuiApplication::styleHints();
    if (since < 0 || since >= hints->mouseDoubleClickInterval())
        return false;
    // Each way within a finger's reach: a finger lands its second tap farther off than
    // the mouse's double-click distance allows.
    const QScreen *screen = m_arming.window ? m_arming.window->screen() : QGuiApplication::screenAt(m_arming.at);
    const int distance = reach(screen, m_arming.touch || byFinger(press));
    const QPoint off = press->globalPos() - m_arming.at;
    if (qAbs(off.x()) > distance || qAbs(off.y()) > distance)
        return false;
    // Where a dialog closed, nothing beneath takes it.
    if (m_closed)
        return true;
    // A dialog the first tap opened takes none of it; a drop-down list takes every press while open.
    const QWidget *popup = QApplication::activePopupWidget();
    return m_opened && (watched == m_opened || (popup && popup->windowHandle() == m_opened));
}

void DoubleTapGuard::windowShown(QWidget *window)
{
    if (!m_lastValid || !window->windowHandle())
        return;
    m_arming = m_last;
    m_closed = false;
    m_opened = window->windowHandle();
}

void DoubleTapGuard::windowHidden(QWidget *window)
{
    if (!m_lastValid || !m_last.window || m_last.window != window->windowHandle())
        return;
    // One tap closes one dialog.
    m_arming = m_last;
    m_closed = true;
    m_opened = nullptr;
    m_lastValid = false;
}

bool DoubleTapGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // Judged once, as the window system hands the event to a window; what the
        // widgets get follows from it, and a press that a widget's code makes up
        // (with no time of its own) is none of the user's.
        if (!watched->isWindowType())
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (m_swallowing) {
            // The second press's double click, its drag and its release; anything else
            // means its end went astray, and is of its own.
            const bool held = mouse->buttons() != Qt::NoButton;
            if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonRelease
                || (event->type() == QEvent::MouseMove && held)) {
                m_swallowing = held;
                return true;
            }
            m_swallowing = false;
        }
        // What the release of a press that went on does (a label's press, a tile's) is the tap's.
        if (event->type() == QEvent::MouseButtonRelease)
            m_inHand = m_lastValid;
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const bool second = isSecondTap(watched, mouse);
        // One closing or opening arms the next press only.
        m_closed = false;
        m_opened = nullptr;
        if (second) {
            m_swallowing = true;
            m_inHand = false;
            return true;
        }
        m_last.window = static_cast<QWindow *>(watched);
        m_last.at = mouse->globalPos();
        m_last.time = mouse->timestamp();
        m_last.touch = byFinger(mouse);
        ++m_last.serial;
        m_lastValid = true;
        m_inHand = true;
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // What the keyboard opens or closes is none of a tap's (a shortcut's key comes as an override alone).
        m_lastValid = false;
        m_inHand = false;
        return false;
    case QEvent::Timer:
    case QEvent::SockAct:
    case QEvent::MetaCall:
        // Work that the event loop starts (a timer, the bus, a queued call) is none of a tap's,
        // though it comes between a press and its release or while a page is built.
        m_inHand = false;
        return false;
    case QEvent::Show:
        if (isGuardedWindow(watched))
            windowShown(static_cast<QWidget *>(watched));
        return false;
    case QEvent::Hide:
        if (isGuardedWindow(watched))
            windowHidden(static_cast<QWidget *>(watched));
        return false;
    default:
        return false;
    }
}
