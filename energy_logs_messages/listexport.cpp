#include "energy_logs_messages/listexport.h"

#include "core/broadcastsocket.h"
#include "core/stephook.h"
#include "energy_logs_messages/listpageparts.h"
#include "energy_logs_messages/workbookexport.h"
#include "frame/mydialog.h"
#include "material/qtmateriallabel.h"
#include "storage/cppsqlite3db.h"
#include "xlsx/xlsxdocument.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopedValueRollback>
#include <QThread>

namespace {

StepHook<int> s_listExportStepHook;
int s_busyWaitMs = 0;

// Between two tries of a slice the database refused as busy: a lock that fails
// at once (no wait of its own) would otherwise be asked for in a busy loop.
constexpr int kBusyPauseMs = 10;

} // namespace

void setListExportStepHook(const ListExportStepHook &hook)
{
    s_listExportStepHook.set(hook);
}

void setListExportBusyWait(int ms)
{
    s_busyWaitMs = ms;
}

ListExport::ListExport(MyDialog *page)
    : QObject(page)
    , m_page(page)
{
    m_progress = createProgressLabel(QStringLiteral("exportProgress"));
    stopWithPage(this, page, [this] { cancel(); });
}

ListExport::~ListExport()
{
    // The progress label is the page's, and may be gone already.
    stopThread();
}

bool ListExport::answerBusy()
{
    if (!isBusy())
        return false;
    emit g_broadcastSocket.signalsInformation(tr("An export is running: wait until it has finished."));
    return true;
}

void ListExport::start(const QString &pattern, const QString &sheet, const QStringList &titles, int rows,
                       const ReadRows &read)
{
    if (isBusy())
        return;
    m_abandoned = false;
    QString path;
    {
        // The dialog runs an event loop: the page may be left, or the application stopped, meanwhile.
        QScopedValueRollback<bool> asking(m_asking, true);
        path = askExportPath(m_page, pattern);
    }
    if (path.isEmpty() || m_abandoned)
        return;

    m_cancel = false;
    m_read = 0;
    m_progressPosted = false;
    m_outcome = Outcome();
    m_rows = rows;
    const int run = ++m_run;
    // The thread opens a connection of its own on the file the page reads.
    const Job job{path, g_cppSQLite3DB.databaseName(), sheet, titles, rows,
                  s_busyWaitMs > 0 ? s_busyWaitMs : kBusyWaitMs, read};
    m_thread = QThread::create([this, run, job] { writeWorkbook(run, job); });
    m_thread->setObjectName(QStringLiteral("list export"));
    showProgress(0);
    m_progress->show();
    m_thread->start();
}

void ListExport::writeWorkbook(int run, const Job &job)
{
    CppSQLite3DB db;
    db.setDatabaseName(job.database);
    db.setReadOnly(true);
    db.setBusyWait(job.busyWaitMs, &m_cancel);
    QXlsx::Document xlsx;
    xlsx.addSheet(job.sheet, QXlsx::AbstractSheet::ST_WorkSheet);
    for (int column = 0; column < job.titles.size(); ++column)
        xlsx.write(1, column + 1, job.titles.at(column), QXlsx::Format());
    int sheetRow = 2;
    for (int first = 0;;) {
        // Gone with the document: the rows written so far, in its temporary file.
        if (m_cancel)
            return;
        s_listExportStepHook.reach(qMin(first, job.rows), &m_cancel);
        if (first >= job.rows)
            break;
        const int count = qMin(kSliceRows, job.rows - first);
        const int failuresBefore = db.failureCount();
        const int busyBefore = db.busyCount();
        const QList<QStringList> cells = job.read(db, first, count);
        const int busy = db.busyCount() - busyBefore;
        // A slice not read would be a gap that nobody sees.
        if (db.failureCount() - failuresBefore > busy) {
            m_outcome.failure = tr("Export failed: the project database cannot be read.");
            break;
        }
        // Another connection's write held the file past the wait: the same slice again.
        if (busy > 0) {
            QThread::msleep(kBusyPauseMs);
            continue;
        }
        for (const QStringList &row : cells) {
            for (int column = 0; column < row.size(); ++column)
                xlsx.write(sheetRow, column + 1, row.at(column), QXlsx::Format());
            ++sheetRow;
        }
        first += count;
        // One update waits on the GUI thread at most: it shows the count when it runs.
        m_read = first;
        if (!m_progressPosted.exchange(true)) {
            QMetaObject::invokeMethod(
                this, [this, run] {
                    m_progressPosted = false;
                    if (run == m_run)
                        showProgress(m_read);
                },
                Qt::QueuedConnection);
        }
    }
    db.close();
    if (m_outcome.failure.isEmpty()) {
        // A cancel stops the save between its writes, before the file is put in place.
        bool saving = false;
        m_outcome.saved = saveExportWorkbook(xlsx, job.path, m_outcome.failure, [this, &saving] {
            if (!saving) {
                saving = true;
                s_listExportStepHook.reach(kSaving, &m_cancel);
            }
            return !m_cancel;
        });
    }
    QMetaObject::invokeMethod(
        this, [this, run] {
            if (run == m_run)
                threadEnded();
        },
        Qt::QueuedConnection);
}

void ListExport::cancel()
{
    if (m_asking)
        m_abandoned = true;
    if (!stopThread())
        return;
    m_progress->hide();
    // The workbook is there, whole: saying nothing would leave a file nobody asked about.
    if (m_outcome.saved)
        tellOutcome();
}

bool ListExport::stopThread()
{
    if (!m_thread)
        return false;
    m_cancel = true;
    // What the thread posted before it stopped is dropped.
    ++m_run;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    return true;
}

void ListExport::showProgress(int read)
{
    const QLocale locale;
    m_progress->setText(tr("Exporting %1 of %2 rows").arg(locale.toString(read), locale.toString(m_rows)));
}

void ListExport::threadEnded()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_progress->hide();
    tellOutcome();
}

void ListExport::tellOutcome()
{
    emit g_broadcastSocket.signalsInformation(
        m_outcome.saved ? QCoreApplication::translate("WorkbookExport", "Exprot successfully") : m_outcome.failure);
    emit finished();
}
