#pragma once

// The export of a list page (logs, messages) to a workbook, on a thread of its
// own: the window keeps painting and answering while a list of a million rows
// is read and written. The page hands over what its list shows when the user
// presses export (the rows' keys, in order); the thread reads their cells a
// slice at a time, each slice one short read on a connection of its own, so a
// write of the GUI thread (a reply stored, a sentence logged) waits for one
// slice at most, and passes each slice to the sheet, which keeps only a few
// rows in memory. A slice that finds the file held by another connection (a
// commit waiting for the disk) waits and is read again, however long that
// takes, until a cancel. The workbook replaces the chosen file only once it is
// whole.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class CppSQLite3DB;
class MyDialog;
class QThread;
class QtMaterialLabel;

class ListExport : public QObject
{
    Q_OBJECT

public:
    // Listed rows read per statement.
    static constexpr int kSliceRows = 500;
    // How long a statement waits for a file held by another connection before
    // its slice is read anew (each try logs a line).
    static constexpr int kBusyWaitMs = 1000;
    // The step hook's `read` once the save has begun.
    static constexpr int kSaving = -1;

    // The cells of the listed rows [first, first + count), on the export's
    // thread and connection. A row gone since the list was built may be left
    // out or given empty cells, as the list's own export says.
    using ReadRows = std::function<QList<QStringList>(CppSQLite3DB &db, int first, int count)>;

    // The page parents the save dialog; leaving it, Exit and a stop signal end
    // a running export.
    explicit ListExport(MyDialog *page);
    // Ends a running export as cancel does, but tells nobody: the page goes with the window.
    ~ListExport() override;

    // "Exporting n of m rows" while an export runs, hidden otherwise; the page lays it out.
    QtMaterialLabel *progressLabel() const { return m_progress; }

    // While the save dialog is open or an export runs.
    bool isBusy() const { return m_asking || m_thread; }
    // When busy, tells the user so and gives true.
    bool answerBusy();

    // Asks where to save; then writes the sheet with the titles in row 1 and
    // the `rows` listed rows below, read by `read`, and says on the snackbar how
    // it went. Nothing happens when the user cancels the dialog.
    void start(const QString &pattern, const QString &sheet, const QStringList &titles, int rows,
               const ReadRows &read);

    // Stops a running export and waits for its thread, which gives up before its
    // next slice, in a wait for the database or between the writes of its save:
    // the chosen file is neither written nor replaced, no temporary file stays,
    // nothing is said and `finished` does not come. Only a save that had put the
    // workbook in place already is told of, and ends, as usual.
    void cancel();

signals:
    // On the GUI thread, once an export has ended and the user was told how.
    void finished();

private:
    struct Job {
        QString path;
        QString database;
        QString sheet;
        QStringList titles;
        int rows = 0;
        int busyWaitMs = kBusyWaitMs;
        ReadRows read;
    };
    struct Outcome {
        bool saved = false;
        QString failure;
    };

    // The export's thread: reads the rows slice by slice, writes them, saves.
    void writeWorkbook(int run, const Job &job);
    // Stops a running export's thread and waits for it; false when none ran.
    bool stopThread();
    void showProgress(int read);
    void threadEnded();
    void tellOutcome();

    MyDialog *m_page = nullptr;
    QtMaterialLabel *m_progress = nullptr;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    // Rows read so far, and whether an update of the progress waits on the GUI thread.
    std::atomic<int> m_read{0};
    std::atomic<bool> m_progressPosted{false};
    // The running export's number: what an ended one posted late is dropped.
    int m_run = 0;
    int m_rows = 0;
    bool m_asking = false;
    // The page was left, or the application stopped, while the dialog was open.
    bool m_abandoned = false;
    Outcome m_outcome;
};

// A test seam: called on the export's thread before each slice is read, with
// the rows read so far (0 first; again with the same count when a busy database
// made the slice be read anew), once more when all are read, before the save,
// and with ListExport::kSaving once the save has begun. A hook that waits must
// return once `cancel` is true. It can be set at any time, also while an export
// runs.
using ListExportStepHook = std::function<void(int read, const std::atomic<bool> &cancel)>;
void setListExportStepHook(const ListExportStepHook &hook);

// A test seam: the busy wait of the exports started from now on, in place of
// ListExport::kBusyWaitMs; 0 brings that back.
void setListExportBusyWait(int ms);
