#include "frame/doubletapguard.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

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
        const qint64 since = qint64(mouse->timestamp()) - qint64(m_closingPressAt);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const bool second = m_armed && since >= 0 && since < interval
                            && m_closedRect.contains(mouse->globalPos());
        m_armed = false;
        if (second) {
            m_swallowing = true;
            return true;
        }
        m_pressedWindow = static_cast<QWindow *>(watched);
        m_pressedAt = mouse->timestamp();
        return false;
    }
    case QEvent::Hide: {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && m_pressedWindow && m_pressedWindow == dialog->windowHandle()) {
            m_armed = true;
            m_closedRect = dialog->frameGeometry();
            m_closingPressAt = m_pressedAt;
            m_pressedWindow = nullptr;
        }
        return false;
    }
    default:
        return false;
    }
}
