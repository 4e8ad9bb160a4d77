// The event-log page: which rows a range shows, which rows a deletion removes,
// and the workbook its export writes, read back by outside readers.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/pagelog.h"
#include "energy_logs_messages/workbookexport.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "storage/cppsqlite3db.h"

#include "tests/support/databaselock.h"
#include "tests/support/filedialoganswer.h"
#include "tests/support/listdeletehold.h"
#include "tests/support/listexporthold.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectdatabase.h"
#include "tests/xlsx/xlsxreader.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Rows 1 to 6 around 31 January 2024, 10:00 to 12:00; 2 and 3 share a second.
bool fillLog()
{
    return g_cppSQLite3DB.execSql(QStringLiteral(
               "insert into tbl_log_type(log_type,log_type_name) values(0,'device status'),(1,'device alert')"))
           && g_cppSQLite3DB.execSql(QStringLiteral(
               "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) values"
               "(1,0,'Villa-Ground-Hall','light_Desk','status is 100%','2024-01-31 09:59:59'),"
               "(2,0,'Villa-Ground-Hall','light_Desk','status is 0%','2024-01-31 10:00:00'),"
               "(3,1,'Villa-Ground-Hall','security_Hall','fire alarm','2024-01-31 10:00:00'),"
               "(4,0,'Villa-Ground-Kitchen','=cmd|'' /c calc''!A0','<b>&\"','2024-01-31 11:00:00'),"
               "(5,7,'Villa-First-Bed','ac_Bed','mode is cool','2024-01-31 12:00:00'),"
               "(6,0,'Villa-First-Bed','ac_Bed','mode is heat','2024-01-31 12:00:01')"));
}

bool addLaterRow(int id, const QString &time)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
                       "values(?,0,'Villa-Ground-Hall','light_Desk','written later',?)"),
        {id, time});
}

QString storedIds()
{
    QStringList ids;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select id from tbl_log order by id"));
    while (query.next())
        ids << query.value(0).toString();
    return ids.join(QLatin1Char(' '));
}

QString shownIds(const PageLog &page)
{
    QStringList ids;
    for (LogItem *item : page.logItems())
        ids << QString::number(item->record().id);
    return ids.join(QLatin1Char(' '));
}

void setRange(PageLog &page, const QString &start, const QString &end)
{
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("start"))
        ->setDateTime(QDateTime::fromString(start, kFormat));
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("end"))->setDateTime(QDateTime::fromString(end, kFormat));
}

bool inSelectionMode(const PageLog &page)
{
    return page.findChild<QtMaterialFlatButton *>(QStringLiteral("cancel"))->isVisible()
           && page.findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->isVisible();
}

// A press on each row of these ids (the canvas's drag scroller holds back synthetic
// clicks; the end-to-end run presses rows with the mouse).
void tick(PageLog &page, const QList<int> &ids)
{
    for (LogItem *item : page.logItems()) {
        if (ids.contains(item->record().id))
            emit item->signalsPressed();
    }
}

// Rows 1000 on, `count` of them, older than the six: one a second from 01:00 on
// 31 January, written by one statement.
bool addLongTail(int count)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i < ?) "
                       "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
                       "select 1000+i,0,'Villa-Ground-Hall','light_Desk','tail '||i,"
                       "strftime('%Y-%m-%d %H:%M:%S','2024-01-31 01:00:00',i||' seconds') from n"),
        {count - 1});
}

// The list's index of a row id, with the six rows and a tail of `count`.
int indexOf(int id, int count)
{
    return id < 1000 ? 6 - id : 6 + count - 1 - (id - 1000);
}

QScrollBar *scrollBar(PageLog &page)
{
    return page.findChild<QtMaterialCanvas *>()->verticalScrollBar();
}

QWidget *viewport(PageLog &page)
{
    return page.findChild<QtMaterialCanvas *>()->viewport();
}

// Whether a row widget lies whole inside the list's viewport.
bool wholeInView(PageLog &page, const QWidget *row)
{
    return row && row->isVisible()
           && viewport(page)->rect().contains(QRect(row->mapTo(viewport(page), QPoint(0, 0)), row->size()));
}

// End on the list's scroll bar, as the key reaches it.
void pressEnd(PageLog &page)
{
    QTest::keyClick(scrollBar(page), Qt::Key_End);
}

// Tails short and long: 20,000 rows of 60 pixels were past the height a layout gives a widget.
void addTailSizes()
{
    QTest::addColumn<int>("count");
    QTest::newRow("300 rows") << 300;
    QTest::newRow("20,000 rows") << 20000;
}

// The row widget showing this id, or none.
LogItem *rowOf(const PageLog &page, int id)
{
    for (LogItem *item : page.logItems()) {
        if (item->record().id == id)
            return item;
    }
    return nullptr;
}

QStringList rowTexts(const QJsonObject &seen, int row, int columns)
{
    QStringList texts;
    const QJsonObject cells = seen.value(QStringLiteral("cells")).toObject().value(QStringLiteral("log")).toObject();
    for (int column = 0; column < columns; ++column) {
        const QJsonArray cell = cells.value(QStringLiteral("%1%2").arg(QChar('A' + column)).arg(row)).toArray();
        // Every cell of the log is a text cell.
        texts << (cell.isEmpty() ? QStringLiteral("<none>")
                                 : cell.at(0).toString() == QLatin1String("s") ? cell.at(1).toString()
                                                                               : QStringLiteral("<not text>"));
    }
    return texts;
}

} // namespace

class TestPageLog : public QObject
{
    Q_OBJECT

private:
    PageLog *m_page = nullptr;
    QSignalSpy *m_information = nullptr;
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(fillLog());
        m_page = new PageLog(QStringLiteral("Log"), QStringLiteral("Log"));
        m_page->resize(1600, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        setRange(*m_page, QStringLiteral("2024-01-31 00:00:00"), QStringLiteral("2024-01-31 23:59:59"));
        m_information = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
    }

    void cleanup()
    {
        delete m_information;
        delete m_page;
        m_page = nullptr;
        setListDeleteStepHook(nullptr);
        setListDeletePieceRows(0);
    }

    void range_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole day, newest first, one second by falling id")
            << "2024-01-31 00:00:00" << "2024-01-31 23:59:59" << "6 5 4 3 2 1";
        // Both ends are inside the range, to the second.
        QTest::newRow("rows on the start and the end second")
            << "2024-01-31 10:00:00" << "2024-01-31 12:00:00" << "5 4 3 2";
        QTest::newRow("one second inside each end") << "2024-01-31 10:00:01" << "2024-01-31 11:59:59" << "4";
        QTest::newRow("start after end") << "2024-01-31 12:00:00" << "2024-01-31 10:00:00" << "";
    }
    void range()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        setRange(*m_page, start, end);
        QCOMPARE(shownIds(*m_page), shown);
    }

    // Entering the page shows the last seven days up to now, whatever was shown before.
    void enteringShowsTheLastWeek()
    {
        QVERIFY(addLaterRow(20, QDateTime::currentDateTime().addDays(-1).toString(kFormat)));
        QVERIFY(addLaterRow(21, QDateTime::currentDateTime().addDays(-8).toString(kFormat)));
        emit g_broadcastSocket.signalsPageEnter(QString(), QString());
        QCOMPARE(shownIds(*m_page), QStringLiteral("20"));
    }

    // Cancel, or a changed date, ends selection mode: no ticks, no check boxes.
    void leavingSelectionMode_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("a changed date") << false;
    }
    void leavingSelectionMode()
    {
        QFETCH(bool, byCancel);
        m_page->labelDelete_pressed();
        QVERIFY(inSelectionMode(*m_page));
        for (LogItem *item : m_page->logItems())
            QVERIFY(item->isCheckBoxShown());
        tick(*m_page, {2});
        if (byCancel)
            m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel"))->click();
        else
            setRange(*m_page, QStringLiteral("2024-01-31 00:00:00"), QStringLiteral("2024-01-31 12:00:00"));
        QVERIFY(!inSelectionMode(*m_page));
        for (LogItem *item : m_page->logItems())
            QVERIFY(!item->isChecked() && !item->isCheckBoxShown());
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("kept");
        QTest::newRow("some ticked") << "2 4" << true << "2 logs will be deleted." << "1 3 5 6 20";
        // Select All ticks the list as built; the row written since is not on it and stays.
        QTest::newRow("all ticked, a row added since") << "all" << true << "6 logs will be deleted." << "20";
        // Nothing ticked deletes nothing, not the whole range.
        QTest::newRow("none ticked") << "" << true << "0 logs will be deleted." << "1 2 3 4 5 6 20";
        QTest::newRow("question cancelled") << "2 4" << false << "2 logs will be deleted." << "1 2 3 4 5 6 20";
        // Select All, then one row unticked.
        QTest::newRow("all but one") << "all -3" << true << "5 logs will be deleted." << "3 20";
    }
    void deletion()
    {
        QFETCH(QString, select);
        QFETCH(bool, confirm);
        QFETCH(QString, asked);
        QFETCH(QString, kept);
        m_page->labelDelete_pressed();
        for (const QString &step : select.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("all"))
                m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
            else
                tick(*m_page, {qAbs(step.toInt())});
        }
        QVERIFY(addLaterRow(20, QStringLiteral("2024-01-31 13:00:00")));

        QString question;
        whenModal<ZELMessageBox>([&question, confirm](ZELMessageBox *box) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text().contains(QLatin1String("logs")))
                    question = label->text();
            }
            confirm ? box->accept() : box->reject();
        });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(question, asked);
        QCOMPARE(storedIds(), kept);
        if (confirm) {
            // The list is built again, out of selection mode.
            QVERIFY(!inSelectionMode(*m_page));
            QCOMPARE(shownIds(*m_page).split(QLatin1Char(' ')).size(), kept.split(QLatin1Char(' ')).size());
        } else {
            // A cancelled question keeps selection mode and the ticks.
            QVERIFY(inSelectionMode(*m_page));
            int ticked = 0;
            for (LogItem *item : m_page->logItems())
                ticked += item->isChecked();
            QCOMPARE(ticked, 2);
        }
        QCOMPARE(m_information->count(), 0);
    }

    // The list rebuilt while the question is open (a modal dialog does not stop
    // page requests or rows coming in) puts other rows at the ticked places: the
    // rows ticked are the rows deleted.
    void rebuiltUnderTheQuestion_data()
    {
        QTest::addColumn<QString>("rebuild");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a newer row listed") << "insert" << "1 3 5 6 20";
        QTest::newRow("a listed row gone") << "remove" << "1 3 5";
        QTest::newRow("page entered again") << "enter" << "1 3 5 6 20 21 22 23 24 25";
    }
    void rebuiltUnderTheQuestion()
    {
        QFETCH(QString, rebuild);
        QFETCH(QString, kept);
        m_page->labelDelete_pressed();
        tick(*m_page, {2, 4});
        whenModal<ZELMessageBox>([this, rebuild](ZELMessageBox *box) {
            if (rebuild == QLatin1String("insert")) {
                QVERIFY(addLaterRow(20, QStringLiteral("2024-01-31 13:00:00")));
                m_page->buildLogItems();
            } else if (rebuild == QLatin1String("remove")) {
                QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_log where id = 6")));
                m_page->buildLogItems();
            } else {
                // Six rows of the last hours: the week the entry shows.
                for (int id = 20; id <= 25; ++id)
                    QVERIFY(addLaterRow(id, QDateTime::currentDateTime().addSecs(-60 * id).toString(kFormat)));
                emit g_broadcastSocket.signalsPageEnter(QString(), QString());
                QCOMPARE(m_page->logCount(), 6);
            }
            box->accept();
        });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(storedIds(), kept);
        QCOMPARE(m_information->count(), 0);
    }

    // A delete whose statements pass yet leave a row (the database keeps it back)
    // is no success: the user is told, as for a refused one.
    void rowKeptBackIsReported()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger keep before delete on tbl_log when old.id = 4 begin select raise(ignore); end;")));
        m_page->labelDelete_pressed();
        tick(*m_page, {2, 4});
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QVERIFY(pressDelete(*m_page));
        // All or none: the ticked row the database let go is kept with the other.
        QCOMPARE(storedIds(), QStringLiteral("1 2 3 4 5 6"));
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Fail to delete logs."));
    }

    // The window answers while the rows go. With the file held by another connection (a
    // commit waiting for the disk) the question's Ok returns at once, the page says that
    // it is deleting and nothing fails; once the file is free the rows go, the list is
    // built anew and the page no longer says so.
    void windowAnswersWhileDeleting()
    {
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        DatabaseLock lock(g_cppSQLite3DB.databaseName());
        QVERIFY(lock.isHeld());
        m_page->labelDelete_pressed();
        bool answered = false;
        QTimer::singleShot(0, m_page, [&answered] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(lock.isHeld());
        auto *progress = m_page->findChild<QtMaterialLabel *>(QStringLiteral("deleteProgress"));
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Deleting 0 of 6 rows"));
        QVERIFY(!inSelectionMode(*m_page));
        QCOMPARE(m_information->count(), 0);

        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 60000);
        QCOMPARE(m_page->logCount(), 0);
        QCOMPARE(storedIds(), QString());
        QCOMPARE(m_information->count(), 0);
    }

    // Leaving the page, Exit or a stop signal end a deletion between its pieces: the rows
    // deleted so far stay deleted, no other row goes, nothing is said.
    void stoppedPartWay_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("page left") << true;
        QTest::newRow("Exit or a stop signal") << false;
    }
    void stoppedPartWay()
    {
        QFETCH(bool, leave);
        setListDeletePieceRows(2);
        QSemaphore reached;
        QSemaphore go;
        holdListDeleteAt(2, reached, go);
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        tick(*m_page, {3});
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        m_page->labelDelete_pressed();
        // Newest first in pieces of two: 6 and 5 are gone, 4 and 2 come next.
        QVERIFY(reached.tryAcquire(1, 60000));
        if (leave)
            emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Log"));
        else
            emit g_broadcastSocket.signalsClosed();
        QVERIFY(!m_page->findChild<QtMaterialLabel *>(QStringLiteral("deleteProgress"))->isVisible());
        QCOMPARE(storedIds(), QStringLiteral("1 2 3 4"));
        QCoreApplication::processEvents();
        QCOMPARE(storedIds(), QStringLiteral("1 2 3 4"));
        QCOMPARE(m_information->count(), 0);
    }

    // A piece the database refuses part way ends the deletion and says so: the pieces
    // before it are gone, the refused piece and the rest stay, and the list shows them.
    void failurePartWayIsTold()
    {
        setListDeletePieceRows(2);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before delete on tbl_log when old.id = 3 begin select raise(abort, 'kept'); end;")));
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(storedIds(), QStringLiteral("1 2 3 4"));
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Fail to delete logs."));
        QCOMPARE(shownIds(*m_page), QStringLiteral("4 3 2 1"));
        QVERIFY(!inSelectionMode(*m_page));
    }

    // While rows are being deleted an export (whose workbook would miss them) and a second
    // deletion wait: the user is told, no dialog opens, and the first deletion ends as meant.
    void oneDeletionAtATime()
    {
        QSemaphore reached;
        QSemaphore go;
        holdListDeleteAt(0, reached, go);
        m_page->labelDelete_pressed();
        tick(*m_page, {2});
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        m_page->labelDelete_pressed();
        QVERIFY(reached.tryAcquire(1, 60000));

        // A dialog that opened all the same is closed, and counted.
        int opened = 0;
        QTimer guard;
        guard.setInterval(10);
        connect(&guard, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
        guard.start();
        m_page->labelExport_pressed();
        m_page->labelDelete_pressed();
        tick(*m_page, {4});
        m_page->labelDelete_pressed();
        QCOMPARE(opened, 0);
        const QString busy = QStringLiteral("A deletion is running: wait until it has finished.");
        QCOMPARE(m_information->count(), 2);
        QCOMPARE(m_information->at(0).at(0).toString(), busy);
        QCOMPARE(m_information->at(1).at(0).toString(), busy);

        go.release();
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->findChild<ListDelete *>()->isBusy(), 60000);
        QCOMPARE(storedIds(), QStringLiteral("1 3 4 5 6"));
    }

    // A long list has widgets only for the rows in view; scrolled, they show the
    // rows coming into view, and their number does not grow. End shows the oldest
    // row whole and the middle of the bar the middle of the list.
    void longListMakesRowsForTheView_data() { addTailSizes(); }
    void longListMakesRowsForTheView()
    {
        QFETCH(int, count);
        QVERIFY(addLongTail(count));
        m_page->buildLogItems();
        QCOMPARE(m_page->logCount(), count + 6);
        const int inView = m_page->logItems().size();
        QVERIFY2(inView > 0 && inView < 40, qPrintable(QString::number(inView)));
        QCOMPARE(m_page->logItems().first()->record().id, 6);
        QTRY_VERIFY(scrollBar(*m_page)->maximum() > 0);
        for (int value = 0; value <= scrollBar(*m_page)->maximum(); value += viewport(*m_page)->height() / 2)
            scrollBar(*m_page)->setValue(value);

        scrollBar(*m_page)->setValue(scrollBar(*m_page)->maximum() / 2);
        const int middle = (count + 6) / 2;
        bool middleShown = false;
        for (LogItem *item : m_page->logItems())
            middleShown |= indexOf(item->record().id, count) == middle && wholeInView(*m_page, item);
        QVERIFY2(middleShown, qPrintable(shownIds(*m_page)));

        pressEnd(*m_page);
        QCOMPARE(scrollBar(*m_page)->value(), scrollBar(*m_page)->maximum());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The oldest row is on screen, in its own texts, and it is the last row widget.
        LogItem *oldest = rowOf(*m_page, 1000);
        QVERIFY2(wholeInView(*m_page, oldest), qPrintable(shownIds(*m_page)));
        QCOMPARE(QString::fromUtf8(oldest->record().log_event), QStringLiteral("tail 0"));
        QCOMPARE(m_page->logItems().last(), oldest);
        QVERIFY(m_page->findChildren<LogItem *>().size() <= inView + 2);
    }

    // Ticks belong to rows, not to widgets: Select All reaches rows out of view, a
    // row unticked at the bottom stays unticked, and the deletion and its question
    // count every row of the list.
    void ticksOverTheWholeList_data() { addTailSizes(); }
    void ticksOverTheWholeList()
    {
        QFETCH(int, count);
        QVERIFY(addLongTail(count));
        m_page->buildLogItems();
        QTRY_VERIFY(scrollBar(*m_page)->maximum() > 0);
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        tick(*m_page, {6});
        pressEnd(*m_page);
        QVERIFY(rowOf(*m_page, 1000) && rowOf(*m_page, 1000)->isChecked() && rowOf(*m_page, 1000)->isCheckBoxShown());
        tick(*m_page, {1000});
        scrollBar(*m_page)->setValue(scrollBar(*m_page)->maximum() / 2);
        scrollBar(*m_page)->setValue(0);
        QVERIFY(rowOf(*m_page, 6) && !rowOf(*m_page, 6)->isChecked());
        QVERIFY(rowOf(*m_page, 5)->isChecked());
        pressEnd(*m_page);
        QVERIFY(rowOf(*m_page, 1000) && !rowOf(*m_page, 1000)->isChecked());

        QString question;
        whenModal<ZELMessageBox>([&question](ZELMessageBox *box) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text().contains(QLatin1String("logs")))
                    question = label->text();
            }
            box->accept();
        });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(question, QStringLiteral("%1 logs will be deleted.").arg(count + 4));
        QCOMPARE(storedIds(), QStringLiteral("6 1000"));
        QCOMPARE(m_page->logCount(), 2);
    }

    // The workbook holds every row of a long list, also those never scrolled into view.
    void exportOfALongList_data() { addTailSizes(); }
    void exportOfALongList()
    {
        QFETCH(int, count);
        QVERIFY(addLongTail(count));
        m_page->buildLogItems();
        const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
        QVERIFY(exportListTo(*m_page, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(rowTexts(seen, 2, 1), QStringList{QStringLiteral("2024-01-31 12:00:01")});
        QCOMPARE(rowTexts(seen, count + 7, 5), (QStringList{"2024-01-31 01:00:00", "Villa-Ground-Hall", "light_Desk",
                                                            "tail 0", "device status"}));
        QCOMPARE(rowTexts(seen, count + 8, 1), QStringList{QStringLiteral("<none>")});
    }

    // A deletion the database refuses part-way keeps every row and says so: more rows than
    // one statement takes, the refused one in the last statement.
    void refusedDeletionKeepsEveryRow()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "with recursive n(i) as (select 100 union all select i+1 from n where i < 799) "
            "insert into tbl_log(id,log_type,log_address,log_device,log_event,log_time) "
            "select i,0,'Villa-Ground-Hall','light_Desk','bulk','2024-01-31 08:00:00' from n")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "create trigger refuse before delete on tbl_log when old.id = 100 begin select raise(abort, 'kept'); end;")));
        m_page->buildLogItems();
        QCOMPARE(m_page->logCount(), 706);
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QVERIFY(pressDelete(*m_page));
        QSqlQuery count = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_log"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 706);
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Fail to delete logs."));
        QCOMPARE(m_page->logCount(), 706);
    }

    // The workbook holds the list as shown, newest first, every cell text; rows
    // written after the list was built are not in it.
    void exportMatchesTheList()
    {
        setRange(*m_page, QStringLiteral("2024-01-31 10:00:00"), QStringLiteral("2024-01-31 12:00:00"));
        QVERIFY(addLaterRow(20, QStringLiteral("2024-01-31 11:30:00")));
        const QString folder = m_dir.filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(folder));
        setIniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), folder);
        const QString path = folder + QStringLiteral("/log.xlsx");
        QString proposed;
        QVERIFY(exportListTo(*m_page, path, &proposed));

        // The proposal: the last folder and the time to the second.
        QCOMPARE(QFileInfo(proposed).absolutePath(), folder);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}_log\\.xlsx$")).match(QFileInfo(proposed).fileName()).hasMatch(),
                 qPrintable(proposed));
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Exprot successfully"));

        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(seen.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("log")});
        const QList<QStringList> expected{
            {"Time", "Address", "Device", "Event", "Type"},
            {"2024-01-31 12:00:00", "Villa-First-Bed", "ac_Bed", "mode is cool", ""},
            {"2024-01-31 11:00:00", "Villa-Ground-Kitchen", "=cmd|' /c calc'!A0", "<b>&\"", "device status"},
            {"2024-01-31 10:00:00", "Villa-Ground-Hall", "security_Hall", "fire alarm", "device alert"},
            {"2024-01-31 10:00:00", "Villa-Ground-Hall", "light_Desk", "status is 0%", "device status"},
        };
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(rowTexts(seen, row + 1, 5), expected.at(row));
        QCOMPARE(rowTexts(seen, 6, 1), QStringList{QStringLiteral("<none>")});
    }

    // The time goes into the name to the second.
    void fileNameFromTheTime()
    {
        const QDateTime time(QDate(2024, 1, 31), QTime(23, 59, 59));
        QCOMPARE(exportFileName(QStringLiteral("%s_log.xlsx"), time), QStringLiteral("20240131235959_log.xlsx"));
        QCOMPARE(exportFileName(QStringLiteral("%s_energyConsumption.xlsx"), QDateTime(QDate(2024, 3, 2), QTime(8, 5, 9))),
                 QStringLiteral("20240302080509_energyConsumption.xlsx"));
    }

    // Nothing listed: no question, no file. A cancelled question: no file, no message,
    // the last folder kept.
    void exportWithoutAnswer()
    {
        setRange(*m_page, QStringLiteral("2024-01-31 12:00:00"), QStringLiteral("2024-01-31 10:00:00"));
        m_page->labelExport_pressed();
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("No logs"));

        setRange(*m_page, QStringLiteral("2024-01-31 00:00:00"), QStringLiteral("2024-01-31 23:59:59"));
        setIniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), QStringLiteral("/kept"));
        answerFileDialog(QString());
        m_page->labelExport_pressed();
        QCOMPARE(m_information->count(), 1);
        QString folder;
        iniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), folder);
        QCOMPARE(folder, QStringLiteral("/kept"));
    }

    // A read-only file the user chose is replaced; its owner may write the new one,
    // nobody else gains a right.
    void exportOverAReadOnlyFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("readonly.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(exportListTo(*m_page, path));
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Exprot successfully"));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(rowTexts(seen, 2, 1), QStringList{QStringLiteral("2024-01-31 12:00:01")});
        const QFile::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions & QFile::WriteOwner);
        QVERIFY(!(permissions & (QFile::WriteGroup | QFile::WriteOther | QFile::ExeOther)));
    }

    // A save that fails says where and why, and never claims success.
    void failedSaveIsReported()
    {
        const QString path = m_dir.filePath(QStringLiteral("gone/log.xlsx"));
        QVERIFY(exportListTo(*m_page, path));
        QCOMPARE(m_information->count(), 1);
        const QString said = m_information->at(0).at(0).toString();
        QVERIFY2(said.startsWith(QLatin1String("Export failed: ")) && said.contains(path), qPrintable(said));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestPageLog)
#include "tst_pagelog.moc"
