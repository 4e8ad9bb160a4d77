#include "storage/projectpackrun.h"

#include "storage/cppsqlite3db.h"
#include "storage/databasecopy.h"
#include "storage/databasestartup.h"
#include "storage/projectfiles.h"
#include "storage/projectname.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QThread>

namespace {

// 1 MiB at the usual 4 KiB page: a step costs the GUI thread about a millisecond.
std::atomic<int> s_pagesPerStep{256};
std::function<void()> s_copyStepHook;

} // namespace

ProjectPackRun::ProjectPackRun(QObject *parent)
    : QObject(parent)
{
    // A zero timer: one step per turn of the event loop, with everything else in between.
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &ProjectPackRun::copyStep);
    connect(&g_cppSQLite3DB, &CppSQLite3DB::signalsClosing, this, &ProjectPackRun::connectionClosing);
}

ProjectPackRun::~ProjectPackRun()
{
    cancel();
}

void ProjectPackRun::setPagesPerStep(int pages)
{
    s_pagesPerStep = pages > 0 ? pages : 256;
}

void ProjectPackRun::setCopyStepHook(const std::function<void()> &hook)
{
    s_copyStepHook = hook;
}

bool ProjectPackRun::start(const QStringList &names, const QString &archive)
{
    if (m_running || archive.isEmpty() || QFileInfo::exists(archive))
        return false;
    QStringList unique;
    for (const QString &name : names) {
        if (!isValidProjectName(name)) {
            qWarning() << "refused project name:" << name;
            return false;
        }
        if (!unique.contains(name))
            unique << name;
    }
    // A transfer's dot name: no project's folder, and swept by the next start when a
    // kill leaves it behind.
    const QString work = temporaryPath(QString());
    if (!QDir().mkdir(work)) {
        qWarning() << "cannot create a pack folder:" << work;
        return false;
    }
    m_workFolder = work;
    m_job = ProjectPackJob();
    m_job.names = unique;
    m_job.archive = archive;
    m_job.workFolder = m_workFolder;
    m_job.cancel = &m_cancel;
    m_cancel = false;
    m_packed = false;
    m_running = true;
    ++m_run;

    m_openProject.clear();
    const QFileInfo open(g_cppSQLite3DB.databaseName());
    for (const QString &name : qAsConst(unique)) {
        const QFileInfo database(projectDatabasePath(name));
        if (open.isFile() && database == open)
            m_openProject = name;
    }
    if (m_openProject.isEmpty()) {
        startThread();
        return true;
    }
    m_openCopy = std::make_unique<DatabaseCopy>();
    const QString copy = packedDatabaseCopyPath(m_job.workFolder, m_openProject);
    if (m_openCopy->begin(g_cppSQLite3DB.connection(), copy) != DatabaseCopy::State::Copying) {
        // Not copied through the connection (no database there at all): the thread copies the file.
        m_openCopy.reset();
        QFile::remove(copy);
        startThread();
        return true;
    }
    m_step.start();
    return true;
}

void ProjectPackRun::copyStep()
{
    if (!m_openCopy)
        return;
    const DatabaseCopy::State state = m_openCopy->step(s_pagesPerStep);
    if (state == DatabaseCopy::State::Copying) {
        if (s_copyStepHook)
            s_copyStepHook();
        return;
    }
    m_step.stop();
    m_openCopy.reset();
    const QString copy = packedDatabaseCopyPath(m_job.workFolder, m_openProject);
    switch (state) {
    case DatabaseCopy::State::Done:
        m_job.databaseCopies.insert(m_openProject, copy);
        break;
    case DatabaseCopy::State::NotADatabase:
        // The thread packs the file as it is.
        QFile::remove(copy);
        break;
    default:
        end(false);
        return;
    }
    startThread();
}

void ProjectPackRun::connectionClosing()
{
    if (!m_openCopy)
        return;
    // Once closed nobody writes the file any more: the thread copies it through a connection of its own.
    m_step.stop();
    m_openCopy.reset();
    QFile::remove(packedDatabaseCopyPath(m_job.workFolder, m_openProject));
    startThread();
}

void ProjectPackRun::startThread()
{
    const ProjectPackJob job = m_job;
    m_thread = QThread::create([this, job] { m_packed = writeProjectArchive(job); });
    m_thread->setObjectName(QStringLiteral("project pack"));
    // A queued end that a cancel overtook (its thread had just ended) is not this run's.
    connect(m_thread, &QThread::finished, this, [this, run = m_run] {
        if (run == m_run && m_thread)
            threadFinished();
    });
    m_thread->start();
}

void ProjectPackRun::threadFinished()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    end(m_packed);
}

void ProjectPackRun::cancel()
{
    if (!m_running)
        return;
    m_cancel = true;
    ++m_run;
    m_step.stop();
    m_openCopy.reset();
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_running = false;
    QFile::remove(m_job.archive);
    dropWorkFolder();
}

void ProjectPackRun::dropWorkFolder()
{
    if (!m_workFolder.isEmpty())
        QDir(m_workFolder).removeRecursively();
    m_workFolder.clear();
}

void ProjectPackRun::end(bool packed)
{
    m_running = false;
    if (!packed)
        QFile::remove(m_job.archive);
    dropWorkFolder();
    emit finished(packed);
}
