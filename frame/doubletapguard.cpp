#include "frame/doubletapguard.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

namespace {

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
    if (!qApp || qApp->findChild<DoubleTapGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new DoubleTapGuard(qApp));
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
    // As the system judges a double click: each way within its distance.
    const int distance = m_arming.touch || byFinger(press) ? hints->touchDoubleTapDistance()
                                                           : hints->mouseDoubleClickDistance();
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
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const bool second = isSecondTap(watched, mouse);
        // One closing or opening arms the next press only.
        m_closed = false;
        m_opened = nullptr;
        if (second) {
            m_swallowing = true;
            return true;
        }
        m_last.window = static_cast<QWindow *>(watched);
        m_last.at = mouse->globalPos();
        m_last.time = mouse->timestamp();
        m_last.touch = byFinger(mouse);
        m_lastValid = true;
        return false;
    }
    case QEvent::KeyPress:
        // What the keyboard opens or closes is none of a tap's.
        m_lastValid = false;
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
