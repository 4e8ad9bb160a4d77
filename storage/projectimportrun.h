#pragma once

// One import of a received archive, run on a thread of its own so that the
// window keeps painting and answering however long the unpacking and the
// checks take. project.xml is read before the thread starts and written after
// it ended, both on the GUI thread, where the projects are then moved to their
// names in pieces (see ProjectPlacing) and listed. Stopping it never waits: the
// thread, or one of its own, removes what it made, and the process waits for
// that only as it ends (a kill meanwhile leaves it to the next start, see
// importworkspace.h).

#include "storage/projectimport.h"
#include "storage/projectplacing.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

class ProjectImportRun : public QObject
{
    Q_OBJECT

public:
    explicit ProjectImportRun(QObject *parent = nullptr);
    // Stops a running import (see cancel).
    ~ProjectImportRun() override;

    // Starts importing the archive; false while an import runs. The archive
    // must stay until `finished` or `cancel`.
    bool start(const QString &archive);
    bool isRunning() const { return m_job || m_placing; }

    // Stops a running import and returns at once: nothing is listed, `finished`
    // does not come (not even when the thread's end is already queued), and what
    // it made is removed on a thread away from this one. The archive may go now.
    // Nothing to do when no import runs.
    void cancel();

    // Waits until every stopped import, and every removal of what an import
    // made, has ended. Runs by itself as the application object goes, so that
    // no such thread outlives what it uses.
    static void waitForBackgroundWork();

    // How many projects a piece of the placing moves before the window answers again.
    static constexpr int kMovesPerPiece = 16;

signals:
    // On the GUI thread, once the projects are listed.
    void finished(const ProjectImportResult &result);

private:
    struct Job;

    void threadFinished(quint64 generation);
    void placeMore(quint64 generation);

    std::shared_ptr<Job> m_job;
    std::unique_ptr<ProjectPlacing> m_placing;
    QThread *m_thread = nullptr;
    // Which start a queued end belongs to: one of an import stopped since is dropped.
    quint64 m_generation = 0;
};
