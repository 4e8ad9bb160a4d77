#pragma once

// Collects the developer lines written while it lives, by any thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class MessageCapture
{
public:
    MessageCapture()
    {
        std::lock_guard<std::mutex> locker(mutex());
        lines().clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }

    // Read only where no other thread writes a line meanwhile; else linesNow().
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    // A copy of the lines so far, while another thread may be writing one.
    static QStringList linesNow()
    {
        std::lock_guard<std::mutex> locker(mutex());
        return lines();
    }

private:
    // A standard mutex rather than Qt's, whose locking a thread sanitizer cannot see into.
    static std::mutex &mutex()
    {
        static std::mutex guard;
        return guard;
    }

    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard<std::mutex> locker(mutex());
        lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};
