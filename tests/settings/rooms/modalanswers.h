#pragma once

// Answers every modal dialog shown while it lives, from inside its exec():
// notes the dialog's class and hands it to `act`, which must close it.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModalAnswers
{
public:
    explicit ModalAnswers(std::function<void(QDialog *)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_last = dialog;
            m_seen << QString::fromLatin1(dialog->metaObject()->className());
            m_act(dialog);
        });
        m_poll.start();
    }

    QStringList seen() const { return m_seen; }

private:
    std::function<void(QDialog *)> m_act;
    QTimer m_poll;
    QPointer<QDialog> m_last;
    QStringList m_seen;
};
