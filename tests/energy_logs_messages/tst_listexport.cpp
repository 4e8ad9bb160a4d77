// The exports of the Log and Message pages, which run on a thread of their own:
// the workbook is the list as shown when the export began, whatever is written
// or rebuilt meanwhile; a second export or a deletion meanwhile is answered as
// busy; a database held by another connection's commit is waited out; leaving
// the page, Exit or the page's end stop it without a trace, unless its workbook
// was in place already; and a short list's workbook is cell for cell the one the
// page wrote on the GUI thread.

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listexport.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/pagemessage.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "storage/eventlog.h"
#include "storage/messagelog.h"

#include "tests/energy_logs_messages/exportfixture.h"
#include "tests/support/databaselock.h"
#include "tests/support/listexporthold.h"
#include "tests/support/messagefixture.h"
#include "tests/xlsx/xlsxreader.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum class Kind { Log, Message };

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int kTail = 1200;

QString rangeEnd()
{
    return QDateTime::currentDateTime().addDays(1).toString(kFormat);
}

MyDialog *makePage(Kind kind)
{
    if (kind == Kind::Log)
        return new PageLog(QStringLiteral("Log"), QStringLiteral("Log"));
    return new PageMessage(QStringLiteral("Message"), QStringLiteral("Message"));
}

int listed(MyDialog &page)
{
    if (auto *log = qobject_cast<PageLog *>(&page))
        return log->logCount();
    return static_cast<PageMessage &>(page).messageCount();
}

void rebuild(MyDialog &page)
{
    if (auto *log = qobject_cast<PageLog *>(&page))
        log->buildLogItems();
    else
        static_cast<PageMessage &>(page).buildMessageItems();
}

void setRange(MyDialog &page, const QString &start, const QString &end)
{
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("start"))->setDateTime(QDateTime::fromString(start, kFormat));
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("end"))->setDateTime(QDateTime::fromString(end, kFormat));
}

// The first column of the list the page shows, as the database has it now, newest first.
QStringList listedTimes(Kind kind)
{
    const QString sql =
        kind == Kind::Log
            ? QStringLiteral("select log_time from tbl_log where log_time >= '%1' and log_time <= '%2' "
                             "order by log_time desc, id desc")
            : QStringLiteral("select recv_time from tbl_message_log where recv_time >= '%1' and recv_time <= '%2' "
                             "order by recv_time desc, id desc");
    return sqliteRead(MessageFixture::path(), sql.arg(ExportFixture::rangeStart(), rangeEnd())).split(QLatin1Char('\n'));
}

// Column A of the workbook's only sheet from row 2 down, until the first empty row.
QStringList exportedTimes(const QString &path)
{
    QJsonObject seen;
    if (!readXlsx(path, seen))
        return {QStringLiteral("<unreadable>")};
    const QJsonObject sheets = seen.value(QStringLiteral("cells")).toObject();
    const QJsonObject cells = sheets.value(sheets.keys().value(0)).toObject();
    QStringList times;
    for (int row = 2; cells.contains(QStringLiteral("A%1").arg(row)); ++row)
        times << cells.value(QStringLiteral("A%1").arg(row)).toArray().at(1).toString();
    return times;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The short list's workbook (with message 3 deleted after it was listed) is, cell
// for cell and part for part, the one the page wrote on the GUI thread.
void compareWithGolden(Kind kind, const QString &path)
{
    QJsonObject seen;
    QVERIFY(readXlsx(path, seen));
    QFile golden(QDir(qEnvironmentVariable("VOQ_SOURCE_DIR"))
                     .filePath(kind == Kind::Log ? QStringLiteral("tests/energy_logs_messages/data/log_export.json")
                                                 : QStringLiteral("tests/energy_logs_messages/data/message_export.json")));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QJsonObject before = QJsonDocument::fromJson(golden.readAll()).object();
    QVERIFY(!before.isEmpty());
    QCOMPARE(seen.keys(), before.keys());
    for (const QString &key : before.keys())
        QCOMPARE(QJsonDocument(QJsonArray{seen.value(key)}).toJson(), QJsonDocument(QJsonArray{before.value(key)}).toJson());
}

// Counts, and closes unanswered, every modal dialog of the type that opens while it lives.
template <class Dialog>
class DialogRefusal
{
public:
    DialogRefusal()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
                ++m_seen;
                dialog->reject();
            }
        });
        m_poll.start();
    }
    int seen() const { return m_seen; }

private:
    QTimer m_poll;
    int m_seen = 0;
};

const QString kBusy = QStringLiteral("An export is running: wait until it has finished.");

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestListExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MyDialog> m_page;
    std::unique_ptr<QSignalSpy> m_information;
    QSemaphore m_reached;
    QSemaphore m_go;
    // Times the export's thread came to the slice holdAtTry watches.
    std::atomic<int> m_tries{0};
    QTemporaryDir m_dir;
    QString m_folder;

    // A page of that kind showing the short list, and the tails when asked.
    bool open(Kind kind, bool tails)
    {
        if (!MessageFixture::open() || !MessageFixture::run(ExportFixture::shortListSql())
            || (tails && !MessageFixture::run(ExportFixture::tailsSql(kTail))))
            return false;
        m_page.reset(makePage(kind));
        m_page->resize(1600, 900);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        setRange(*m_page, ExportFixture::rangeStart(), rangeEnd());
        return listed(*m_page) == (kind == Kind::Log ? 6 : 5) + (tails ? kTail : 0);
    }

    ListExport *exporter() { return m_page->findChild<ListExport *>(); }

    // Starts the export into the folder and waits until its thread holds at `read`.
    bool startHeld(int read, const QString &name = QStringLiteral("list.xlsx"))
    {
        holdListExportAt(read, m_reached, m_go);
        answerFileDialog(QDir(m_folder).filePath(name));
        QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
        return m_reached.tryAcquire(1, 120000);
    }

    bool waitForEnd(QSignalSpy &finished) { return !finished.isEmpty() || finished.wait(120000); }

    // Starts the export into the folder and waits until its thread holds before
    // its `nth` try of the slice at `read`; false when the export ended instead.
    bool startAtTry(int read, int nth, QSignalSpy &finished)
    {
        m_tries = 0;
        setListExportStepHook([this, read, nth](int at, const std::atomic<bool> &cancel) {
            if (at != read || ++m_tries != nth)
                return;
            m_reached.release();
            while (!cancel && !m_go.tryAcquire(1, 1)) {
            }
        });
        answerFileDialog(QDir(m_folder).filePath(QStringLiteral("list.xlsx")));
        QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
        // The limit only catches a hung export.
        return QTest::qWaitFor([this, &finished] { return m_reached.available() > 0 || !finished.isEmpty(); },
                               120000)
               && m_reached.tryAcquire();
    }

    static void addKinds()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Log") << Kind::Log;
        QTest::newRow("Message") << Kind::Message;
    }

    // Ends a running export as leaving the page, Exit (or a stop signal, which
    // closes the window as Exit does) or the page's end does; each returns once
    // the export's thread has ended.
    void endExport(const QString &end)
    {
        if (end == QLatin1String("page left"))
            emit g_broadcastSocket.signalsPageLeave(m_page->pageId());
        else if (end == QLatin1String("closed"))
            emit g_broadcastSocket.signalsClosed();
        else
            m_page.reset();
    }

    // Nothing is left of an ended export, also once what it posted has run: no
    // file in the folder, none added to the temporary folder, no message, no end.
    void checkNoTrace(const QSignalSpy &finished, const QStringList &temporary)
    {
        QCOMPARE(entries(m_folder), QStringList());
        QCOMPARE(entries(QDir::tempPath()), temporary);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_information->size(), 0);
    }

    // Either page, at its first slice or half way through a long list.
    static void addKindsAndSlices()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("halfWay");
        QTest::newRow("Log, first slice") << Kind::Log << false;
        QTest::newRow("Log, half way") << Kind::Log << true;
        // The Message page reads its names with the first slice.
        QTest::newRow("Message, first slice") << Kind::Message << false;
        QTest::newRow("Message, half way") << Kind::Message << true;
    }

private slots:
    void init()
    {
        m_folder = m_dir.filePath(QStringLiteral("exports"));
        QVERIFY(QDir(m_folder).removeRecursively() && QDir().mkpath(m_folder));
        m_information.reset(new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsInformation));
    }

    void cleanup()
    {
        setListExportStepHook(nullptr);
        setListExportBusyWait(0);
        m_page.reset();
        m_information.reset();
        while (m_reached.tryAcquire()) {
        }
        while (m_go.tryAcquire()) {
        }
    }

    // The workbook of a short list with hard texts (a deleted message among them)
    // is, cell for cell and part for part, the one the page wrote on the GUI thread.
    void contentAsBefore_data() { addKinds(); }
    void contentAsBefore()
    {
        QFETCH(Kind, kind);
        QVERIFY(open(kind, false));
        if (kind == Kind::Message)
            QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_message_log where id = 3;")));
        const QString path = QDir(m_folder).filePath(QStringLiteral("short.xlsx"));
        QVERIFY(exportListTo(*m_page, path));
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        compareWithGolden(kind, path);
    }

    // A second export, or a confirmed deletion, while one runs is answered as busy:
    // no save dialog, no question, no row gone, and the running export ends whole.
    void busyWhileExporting_data() { addKinds(); }
    void busyWhileExporting()
    {
        QFETCH(Kind, kind);
        QVERIFY(open(kind, true));
        const QStringList times = listedTimes(kind);
        QSignalSpy finished(exporter(), &ListExport::finished);
        QVERIFY(startHeld(ListExport::kSliceRows));

        {
            DialogRefusal<QFileDialog> saveDialogs;
            QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
            QCOMPARE(m_information->size(), 1);
            QCOMPARE(m_information->last().at(0).toString(), kBusy);
            QCOMPARE(saveDialogs.seen(), 0);
        }
        {
            DialogRefusal<ZELMessageBox> questions;
            QMetaObject::invokeMethod(m_page.get(), "labelDelete_pressed");
            m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
            QMetaObject::invokeMethod(m_page.get(), "labelDelete_pressed");
            QCOMPARE(m_information->size(), 2);
            QCOMPARE(m_information->last().at(0).toString(), kBusy);
            QCOMPARE(questions.seen(), 0);
        }
        QCOMPARE(listedTimes(kind), times);

        m_go.release();
        QVERIFY(waitForEnd(finished));
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        QCOMPARE(exportedTimes(QDir(m_folder).filePath(QStringLiteral("list.xlsx"))), times);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("list.xlsx")});
    }

    // What the system writes while an export reads (a sentence logged, a panel
    // message stored) is stored at once, though the export runs on; the workbook
    // holds the list as it was when the export began, in its order, not the list
    // rebuilt meanwhile. The page shows how far the export is.
    void writesDuringTheExport_data() { addKinds(); }
    void writesDuringTheExport()
    {
        QFETCH(Kind, kind);
        QVERIFY(open(kind, true));
        const QStringList times = listedTimes(kind);
        const int rows = times.size();
        QSignalSpy finished(exporter(), &ListExport::finished);
        QVERIFY(startHeld(ListExport::kSliceRows));

        const QString now = QDateTime::currentDateTime().toString(kFormat);
        if (kind == Kind::Log) {
            writeEventLog(QStringLiteral("light_Written"), QStringLiteral("during the export"), 1, 0);
            QCOMPARE(sqliteRead(MessageFixture::path(),
                                QStringLiteral("select count(*) from tbl_log where log_device = 'light_Written'")),
                     QStringLiteral("1"));
        } else {
            QVERIFY(insertMessageLog(1, 1, 1, 1, now) > 0);
            QCOMPARE(sqliteRead(MessageFixture::path(),
                                QStringLiteral("select count(*) from tbl_message_log where recv_time = '%1'").arg(now)),
                     QStringLiteral("1"));
        }
        rebuild(*m_page);
        QCOMPARE(listed(*m_page), rows + 1);
        auto *progress = m_page->findChild<QtMaterialLabel *>(QStringLiteral("exportProgress"));
        QTRY_COMPARE_WITH_TIMEOUT(progress->text(), QStringLiteral("Exporting %1 of %2 rows")
                                                        .arg(QLocale().toString(ListExport::kSliceRows),
                                                             QLocale().toString(rows)), 120000);
        QVERIFY(progress->isVisible());

        m_go.release();
        QVERIFY(waitForEnd(finished));
        QVERIFY(!progress->isVisible());
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        const QStringList exported = exportedTimes(QDir(m_folder).filePath(QStringLiteral("list.xlsx")));
        QCOMPARE(exported.size(), rows);
        QCOMPARE(exported, times);
    }

    // Leaving the page, Exit (or a stop signal, which closes the window as Exit
    // does) and the page's end stop the export at once, half way, with every row
    // read or while it saves: no file under the chosen name, no temporary file
    // beside it or in the temporary folder, no message. A new export then runs as
    // usual.
    void endedDuringTheExport_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("step");
        for (const char *end : {"page left", "closed", "page gone"}) {
            QTest::addRow("Log, %s, half way", end) << Kind::Log << QString::fromLatin1(end) << "half way";
            QTest::addRow("Log, %s, all read", end) << Kind::Log << QString::fromLatin1(end) << "all read";
            // A save waited for wrote the whole workbook under the chosen name, and nothing was said.
            QTest::addRow("Log, %s, saving", end) << Kind::Log << QString::fromLatin1(end) << "saving";
        }
        // The Message page's export ends the same way; its own reader is what differs.
        QTest::newRow("Message, page left, half way") << Kind::Message << "page left" << "half way";
        QTest::newRow("Message, closed, all read") << Kind::Message << "closed" << "all read";
    }
    void endedDuringTheExport()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, end);
        QFETCH(QString, step);
        QVERIFY(open(kind, true));
        const QStringList temporary = entries(QDir::tempPath());
        QSignalSpy finished(exporter(), &ListExport::finished);
        QVERIFY(startHeld(step == QLatin1String("all read") ? listed(*m_page)
                          : step == QLatin1String("saving") ? ListExport::kSaving
                                                            : ListExport::kSliceRows));

        if (end == QLatin1String("page left")) {
            emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Home"));
            QVERIFY(exporter()->isBusy());
        }
        endExport(end);
        checkNoTrace(finished, temporary);
        if (QTest::currentTestFailed() || !m_page)
            return;
        QVERIFY(!exporter()->isBusy());
        QVERIFY(!m_page->findChild<QtMaterialLabel *>(QStringLiteral("exportProgress"))->isVisible());
        setListExportStepHook(nullptr);
        QVERIFY(exportListTo(*m_page, QDir(m_folder).filePath(QStringLiteral("again.xlsx"))));
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("again.xlsx")});
    }

    // A save that had put the workbook in place when the page was left, or the
    // window closed, cannot be taken back: the user is told of it once, as at its
    // end, instead of finding a file nobody spoke of.
    void savedBeforeTheCancel_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("page left") << "page left";
        QTest::newRow("closed") << "closed";
    }
    void savedBeforeTheCancel()
    {
        QFETCH(QString, end);
        QVERIFY(open(Kind::Log, false));
        QSignalSpy finished(exporter(), &ListExport::finished);
        const QString path = QDir(m_folder).filePath(QStringLiteral("list.xlsx"));
        answerFileDialog(path);
        QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
        // No event runs here: the thread's end stays posted, not taken, while the file appears.
        for (int i = 0; i < 120000 && !QFileInfo::exists(path); ++i)
            QThread::msleep(1);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(m_information->size(), 0);

        endExport(end);
        QVERIFY(!exporter()->isBusy());
        QCOMPARE(m_information->size(), 1);
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        QCOMPARE(finished.size(), 1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_information->size(), 1);
        QCOMPARE(finished.size(), 1);
        compareWithGolden(Kind::Log, path);
    }

    // A commit of another connection that holds the file longer than a statement
    // waits (a disk slow to sync) does not end the export: the slice is read
    // again once the file is free, and the workbook is whole.
    void busyDatabase_data() { addKindsAndSlices(); }
    void busyDatabase()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, halfWay);
        QVERIFY(open(kind, halfWay));
        if (kind == Kind::Message && !halfWay)
            QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_message_log where id = 3;")));
        const QStringList times = listedTimes(kind);
        setListExportBusyWait(20);
        QSignalSpy finished(exporter(), &ListExport::finished);
        QVERIFY(startAtTry(halfWay ? ListExport::kSliceRows : 0, 1, finished));
        DatabaseLock lock(MessageFixture::path());
        QVERIFY(lock.isHeld());
        m_go.release();
        // Back before the same slice after a refusal, not ended.
        QTRY_VERIFY_WITH_TIMEOUT(m_tries >= 2 || !finished.isEmpty(), 120000);
        QCOMPARE(finished.size(), 0);
        lock.release();

        QVERIFY(waitForEnd(finished));
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        const QString path = QDir(m_folder).filePath(QStringLiteral("list.xlsx"));
        if (halfWay)
            QCOMPARE(exportedTimes(path), times);
        else
            compareWithGolden(kind, path);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("list.xlsx")});
    }

    // Leaving the page, or Exit, while the export waits for a file another
    // connection holds ends the export at once, not when the file is free: it is
    // over while the file is still held, without a trace.
    void cancelledWhileBusy_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("nth");
        // Between two tries of a slice refused as busy.
        QTest::newRow("Log, page left, between tries") << Kind::Log << "page left" << 20 << 2;
        QTest::newRow("Message, closed, between tries") << Kind::Message << "closed" << 20 << 2;
        // The cancel is there before the read meets the held file: a wait longer than
        // the lock holds must look at it.
        QTest::newRow("Log, page left, in the wait") << Kind::Log << "page left" << 3600 * 1000 << 1;
    }
    void cancelledWhileBusy()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, end);
        QFETCH(int, waitMs);
        QFETCH(int, nth);
        QVERIFY(open(kind, false));
        const QStringList temporary = entries(QDir::tempPath());
        setListExportBusyWait(waitMs);
        QSignalSpy finished(exporter(), &ListExport::finished);
        DatabaseLock lock(MessageFixture::path());
        QVERIFY(lock.isHeld());
        QVERIFY(startAtTry(0, nth, finished));

        endExport(end);
        QVERIFY(lock.isHeld());
        lock.release();
        QVERIFY(!exporter()->isBusy());
        checkNoTrace(finished, temporary);
    }

    // A stop while the save dialog is open (the page cannot be left under it, but a
    // stop signal or a page request can come) starts nothing once it is answered.
    void stoppedWhileAsking()
    {
        QVERIFY(open(Kind::Log, false));
        QSignalSpy finished(exporter(), &ListExport::finished);
        const QString path = QDir(m_folder).filePath(QStringLiteral("list.xlsx"));
        whenModal<QFileDialog>([path](QFileDialog *dialog) {
            emit g_broadcastSocket.signalsClosed();
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
        QVERIFY(!exporter()->isBusy());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_information->size(), 0);
        QCOMPARE(entries(m_folder), QStringList());
    }

    // A slice that cannot be read (here its table is gone) ends the export with
    // the reason: no workbook with a gap or without rows, nothing claimed; unlike
    // a busy file, it is not tried again.
    void unreadableSlice_data() { addKindsAndSlices(); }
    void unreadableSlice()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, halfWay);
        QVERIFY(open(kind, true));
        const QString drop =
            kind == Kind::Log ? QStringLiteral("drop table tbl_log;") : QStringLiteral("drop table tbl_message_log;");
        QSignalSpy finished(exporter(), &ListExport::finished);
        if (halfWay) {
            QVERIFY(startHeld(ListExport::kSliceRows));
            QVERIFY(MessageFixture::run(drop));
            m_go.release();
        } else {
            QVERIFY(MessageFixture::run(drop));
            answerFileDialog(QDir(m_folder).filePath(QStringLiteral("list.xlsx")));
            QMetaObject::invokeMethod(m_page.get(), "labelExport_pressed");
        }
        QVERIFY(waitForEnd(finished));
        QCOMPARE(m_information->last().at(0).toString(),
                 QStringLiteral("Export failed: the project database cannot be read."));
        QCOMPARE(entries(m_folder), QStringList());
    }
};

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
