#include "storage/projectimportrun.h"

#include "storage/projectlist.h"

#include <QThread>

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
    if (m_thread)
        return false;
    m_cancel = false;
    m_result = ProjectImportResult();
    // project.xml is read here, on the GUI thread, and never by the import's thread.
    const QByteArray list = projectListSnapshot();
    m_thread = QThread::create([this, archive, list] { m_result = copyReceivedProjects(archive, list, &m_cancel); });
    m_thread->setObjectName(QStringLiteral("project import"));
    connect(m_thread, &QThread::finished, this, &ProjectImportRun::threadFinished);
    m_thread->start();
    return true;
}

void ProjectImportRun::cancel()
{
    if (!m_thread)
        return;
    m_cancel = true;
    // The queued end must not list what is removed here.
    m_thread->disconnect(this);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // A thread that had already copied everything leaves folders that nobody lists.
    discardReceivedProjects(m_result);
    m_result = ProjectImportResult();
}

void ProjectImportRun::threadFinished()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    ProjectImportResult result = m_result;
    m_result = ProjectImportResult();
    if (!result.cancelled)
        listReceivedProjects(result);
    emit finished(result);
}
