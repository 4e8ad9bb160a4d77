#include "storage/projectimportrun.h"

#include "storage/projectlifecycle.h"
#include "storage/projectlist.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>

// What the import's thread shares with its owner, kept alive by both: the
// owner may let it go before the thread ends.
struct ProjectImportRun::Job
{
    enum State { Running, Done, Stopped };
    std::atomic<bool> cancel{false};
    // Done: the thread ended its work, which its owner lists or removes.
    // Stopped: its owner let it go first, and the thread removes what it made.
    std::atomic<int> state{Running};
    ProjectImportResult result;
};

namespace {

// A thread let go, and the project names held until it has ended.
struct Background
{
    QPointer<QThread> thread;
    QStringList heldNames;
};

QList<Background> &background()
{
    static QList<Background> threads;
    return threads;
}

void forget(QThread *thread)
{
    QList<Background> &threads = background();
    for (int i = 0; i < threads.size(); ++i) {
        if (threads.at(i).thread == thread) {
            releaseProjectNames(threads.takeAt(i).heldNames);
            return;
        }
    }
}

void keepUntilEnded(QThread *thread, const QStringList &heldNames = QStringList())
{
    static bool waitsAtExit = false;
    if (!waitsAtExit) {
        qAddPostRoutine(&ProjectImportRun::waitForBackgroundWork);
        waitsAtExit = true;
    }
    thread->setParent(nullptr);
    background().append({thread, heldNames});
    const auto ended = [thread] {
        forget(thread);
        thread->deleteLater();
    };
    QObject::connect(thread, &QThread::finished, thread, ended);
    // One that has already ended has sent its finished before the connection.
    if (thread->isFinished())
        ended();
}

// What an import made and did not list goes on a thread of its own: it may be a
// GiB of files, and the window must answer meanwhile.
void removeInBackground(const ProjectImportResult &result, const QStringList &heldNames = QStringList())
{
    if (result.workspace.isEmpty()) {
        releaseProjectNames(heldNames);
        return;
    }
    QThread *thread = QThread::create([result] {
        ProjectImportResult left = result;
        discardReceivedProjects(left);
    });
    thread->setObjectName(QStringLiteral("project import clearing"));
    keepUntilEnded(thread, heldNames);
    thread->start();
}

} // namespace

ProjectImportRun::ProjectImportRun(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ProjectImportResult>();
}

ProjectImportRun::~ProjectImportRun()
{
    cancel();
}

bool ProjectImportRun::start(const QString &archive)
{
    if (m_job)
        return false;
    m_job = std::make_shared<Job>();
    // project.xml is read here, on the GUI thread, and never by the import's thread.
    const QByteArray list = projectListSnapshot();
    m_thread = QThread::create([job = m_job, archive, list] {
        job->result = stageReceivedProjects(archive, list, &job->cancel);
        int running = Job::Running;
        // Let go after its last look at the flag: nobody will list or remove it.
        if (!job->state.compare_exchange_strong(running, Job::Done))
            discardReceivedProjects(job->result);
    });
    m_thread->setObjectName(QStringLiteral("project import"));
    m_thread->setParent(this);
    const quint64 generation = ++m_generation;
    connect(m_thread, &QThread::finished, this, [this, generation] { threadFinished(generation); });
    m_thread->start();
    return true;
}

void ProjectImportRun::cancel()
{
    // A queued piece or end does not take back: the generation does.
    ++m_generation;
    if (m_placing) {
        const std::unique_ptr<ProjectPlacing> placing = std::move(m_placing);
        removeInBackground(placing->abandon(), placing->heldNames());
        return;
    }
    if (!m_job)
        return;
    const std::shared_ptr<Job> job = std::move(m_job);
    QThread *thread = m_thread;
    m_thread = nullptr;
    job->cancel = true;
    int running = Job::Running;
    const bool removesItself = job->state.compare_exchange_strong(running, Job::Stopped);
    keepUntilEnded(thread);
    // Its work was done, nothing listed yet: the result is the thread's no more.
    if (!removesItself)
        removeInBackground(job->result);
}

void ProjectImportRun::threadFinished(quint64 generation)
{
    if (generation != m_generation || !m_job)
        return;
    const std::shared_ptr<Job> job = std::move(m_job);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const ProjectImportResult &result = job->result;
    if (result.imported.isEmpty()) {
        emit finished(result);
        return;
    }
    m_placing = std::make_unique<ProjectPlacing>(result);
    m_placing->begin();
    placeMore(generation);
}

void ProjectImportRun::placeMore(quint64 generation)
{
    if (generation != m_generation || !m_placing)
        return;
    if (!m_placing->placeSome(kMovesPerPiece)) {
        QTimer::singleShot(0, this, [this, generation] { placeMore(generation); });
        return;
    }
    const std::unique_ptr<ProjectPlacing> placing = std::move(m_placing);
    ProjectImportResult result = placing->finish();
    removeInBackground(result);
    result.workspace.clear();
    emit finished(result);
}

void ProjectImportRun::waitForBackgroundWork()
{
    QList<Background> &threads = background();
    while (!threads.isEmpty()) {
        const Background left = threads.takeFirst();
        releaseProjectNames(left.heldNames);
        if (!left.thread)
            continue;
        left.thread->wait();
        delete left.thread.data();
    }
}
