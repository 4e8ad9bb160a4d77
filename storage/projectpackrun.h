#pragma once

// One pack of projects into an archive for sending, run so that the window
// keeps painting and answering however large the projects are. The open
// project's database is written meanwhile (bus replies, log sentences), so it
// is copied through its own connection, on the GUI thread, a bounded number of
// pages per turn of the event loop: its writes never wait for more than one
// such step, they go into the copy as they are made, and the copy always ends,
// holding every row committed before it did. Everything else (the other
// projects' databases, the pictures, the compression) runs on a thread of its
// own. See writeProjectArchive for what the archive holds.

#include "storage/projectpack.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class DatabaseCopy;
class QThread;

class ProjectPackRun : public QObject
{
    Q_OBJECT

public:
    explicit ProjectPackRun(QObject *parent = nullptr);
    // Ends a running pack without a trace (see cancel).
    ~ProjectPackRun() override;

    // Starts packing the named projects into the archive, a path where nothing
    // is yet. False, having started nothing, while a pack runs, for a refused
    // name, or when no place for the database copies can be made.
    bool start(const QStringList &names, const QString &archive);
    bool isRunning() const { return m_running; }

    // Stops a running pack at its next piece and waits for its thread: the
    // archive and every copy are removed, and `finished` does not come.
    void cancel();

    // Test seams: pages of the open project's database copied per turn of the
    // event loop, and a call on the GUI thread after each of those steps that
    // leaves the copy unfinished (null for none).
    static void setPagesPerStep(int pages);
    static void setCopyStepHook(const std::function<void()> &hook);

signals:
    // On the GUI thread: packed, the archive is complete; otherwise there is none.
    void finished(bool packed);

private:
    void copyStep();
    void connectionClosing();
    void startThread();
    void threadFinished();
    // Ends the run: the copies go, and the archive too unless it was packed.
    void end(bool packed);
    void dropWorkFolder();

    bool m_running = false;
    ProjectPackJob m_job;
    // The open project being copied on the GUI thread, and its copy.
    QString m_openProject;
    std::unique_ptr<DatabaseCopy> m_openCopy;
    QTimer m_step;
    // The copies of the databases, removed with the run.
    QString m_workFolder;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_packed = false;
    // Counts the runs and the cancels, so that an end that comes late is known as stale.
    quint64 m_run = 0;
};
