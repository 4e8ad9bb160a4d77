#pragma once

// One import of a received archive, run on a thread of its own so that the
// window keeps painting and answering however long the unpacking, the checks
// and the copies take. Only the copies run there; project.xml is read before
// the thread starts and written after it ended, both on the GUI thread, so a
// project is listed only once its whole folder is in place.

#include "storage/projectimport.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

class ProjectImportRun : public QObject
{
    Q_OBJECT

public:
    explicit ProjectImportRun(QObject *parent = nullptr);
    // Ends a running import without a trace (see cancel).
    ~ProjectImportRun() override;

    // Starts importing the archive; false while an import runs. The archive
    // must stay until `finished`.
    bool start(const QString &archive);
    bool isRunning() const { return m_thread != nullptr; }

    // Stops a running import and waits for its thread, which gives up at its
    // next step: whatever it had copied is removed, nothing is listed, and
    // `finished` does not come. Nothing to do when no import runs.
    void cancel();

signals:
    // On the GUI thread, once the projects are listed.
    void finished(const ProjectImportResult &result);

private:
    void threadFinished();

    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    ProjectImportResult m_result;
};
