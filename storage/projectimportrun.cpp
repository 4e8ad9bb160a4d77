#include "storage/projectimportrun.h"

#include "storage/projectlist.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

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

// Threads let go by their owners: stopped imports removing what they made, and
// removals of what a finished import left. Touched on the GUI thread only.
QList<QPointer<QThread>> &background()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

void keepUntilEnded(QThread *thread)
{
    static bool waitsAtExit = false;
    if (!waitsAtExit) {
        qAddPostRoutine(&ProjectImportRun::waitForBackgroundWork);
        waitsAtExit = true;
    }
    thread->setParent(nullptr);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // One that has already ended has sent its finished before the connection.
    if (thread->isFinished())
        thread->deleteLater();
    QList<QPointer<QThread>> &threads = background();
    threads.removeAll(QPointer<QThread>());
    threads.append(thread);
}

// What an import made and did not list goes on a thread of its own: it may be a
// GiB of files, and the window must answer meanwhile.
void removeInBackground(const ProjectImportResult &result)
{
    if (result.workspace.isEmpty())
        return;
    QThread *thread = QThread::create([result] {
        ProjectImportResult left = result;
        discardReceivedProjects(left);
    });
    thread->setObjectName(QStringLiteral("project import clearing"));
    keepUntilEnded(thread);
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
    if (!m_job)
        return;
    const std::shared_ptr<Job> job = std::move(m_job);
    QThread *thread = m_thread;
    m_thread = nullptr;
    // A disconnect does not take back an end already queued: the generation does.
    ++m_generation;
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
    ProjectImportResult result = job->result;
    listReceivedProjects(result);
    removeInBackground(result);
    result.workspace.clear();
    emit finished(result);
}

void ProjectImportRun::waitForBackgroundWork()
{
    QList<QPointer<QThread>> &threads = background();
    while (!threads.isEmpty()) {
        const QPointer<QThread> thread = threads.takeFirst();
        if (!thread)
            continue;
        thread->wait();
        delete thread.data();
    }
}
