#pragma once

// Closing a dialog of the settings as the user does: its close button or Escape.

#include "material/qtmaterialiconbutton.h"

#include <QDialog>
#include <QMetaType>
#include <QTimer>
#include <QtTest>

#include <functional>

// The ways a user closes a transfer dialog.
enum class CloseBy { Button, Escape };
Q_DECLARE_METATYPE(CloseBy)

inline void closeDialog(QDialog &dialog, CloseBy by)
{
    if (by == CloseBy::Escape) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
    }
    if (auto *button = dialog.findChild<QtMaterialIconButton *>())
        button->click();
}

// Closes the dialog as the user does once `ready` holds, looked at every 10 ms from
// inside whatever wait runs then; `before` and `after` run right before and after
// the close, with no event between.
class CloseWhenReady
{
public:
    CloseWhenReady(QDialog &dialog, CloseBy by, std::function<bool()> ready, std::function<void()> before = {},
                   std::function<void()> after = {})
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &dialog, [this, &dialog, by, ready, before, after] {
            if (!ready())
                return;
            m_timer.stop();
            if (before)
                before();
            closeDialog(dialog, by);
            m_closed = true;
            if (after)
                after();
        });
        m_timer.start();
    }
    bool closed() const { return m_closed; }

private:
    QTimer m_timer;
    bool m_closed = false;
};
