// The message page: which rows its filters list and in what order, what entry
// resets, that a deletion goes all or nothing and tells the views only of rows
// really gone, and the workbook its export writes, read back by an outside reader.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "energy_logs_messages/messagedialogsetup.h"
#include "energy_logs_messages/messagedlg.h"
#include "energy_logs_messages/pagemessage.h"
#include "frame/messageitem.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"

#include "tests/support/filedialoganswer.h"
#include "tests/support/listdeletehold.h"
#include "tests/support/listexporthold.h"
#include "tests/support/messagefixture.h"
#include "tests/support/modaldialog.h"
#include "tests/xlsx/xlsxreader.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QtTest>

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Rows 1..5 over two rooms, two types and two statuses; 4 and 5 share a second.
const char kLogRows[] =
    "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,message_log_remark,"
    "recv_time,deal_time) values"
    "(1,1,1,0,1,1,'','2024-03-01 00:00:00',''),"
    "(2,2,0,3,1,1,'done','2024-03-02 10:00:00','2024-03-02 11:00:00'),"
    "(3,1,1,0,2,2,'','2024-03-03 08:30:00',''),"
    "(4,3,0,0,2,2,'','2024-03-04 12:00:00',''),"
    "(5,2,0,0,1,1,'','2024-03-04 12:00:00','');";

QString shownIds(const PageMessage &page)
{
    QStringList ids;
    for (MessageItem *item : page.messageItems())
        ids << QString::number(item->record().id);
    return ids.join(QLatin1Char(' '));
}

void setRange(PageMessage &page, const QString &start, const QString &end)
{
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("start"))->setDateTime(QDateTime::fromString(start, kFormat));
    page.findChild<QtMaterialDateTimeEdit *>(QStringLiteral("end"))->setDateTime(QDateTime::fromString(end, kFormat));
}

QtMaterialComboBox *combo(PageMessage &page, const char *name)
{
    return page.findChild<QtMaterialComboBox *>(QLatin1String(name));
}

QString logIds()
{
    return MessageFixture::logRows(QStringLiteral("id")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Rows 1000 on, `count` service messages of the first room, one a second from
// 2024-03-01 00:00:01 on: between row 1 and row 2. One statement writes them.
bool addLongTail(int count)
{
    return MessageFixture::run(
        QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i < %1) "
                       "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,"
                       "message_log_remark,recv_time,deal_time) select 1000+i,2,0,0,1,1,'',"
                       "strftime('%Y-%m-%d %H:%M:%S','2024-03-01 00:00:01',i||' seconds'),'' from n;")
            .arg(count - 1));
}

// The list's index of a row id: rows 5 to 2, the tail of `count` newest first, then row 1.
int indexOf(int id, int count)
{
    return id >= 1000 ? 4 + count - 1 - (id - 1000) : id == 1 ? count + 4 : 5 - id;
}

// Tails short and long: 10,000 rows of 60 pixels were past the height a layout gives a widget.
void addTailSizes()
{
    QTest::addColumn<int>("count");
    QTest::newRow("200 rows") << 200;
    QTest::newRow("10,000 rows") << 10000;
}

QScrollBar *scrollBar(PageMessage &page)
{
    return page.findChild<QtMaterialCanvas *>()->verticalScrollBar();
}

// Whether a row widget lies whole inside the list's viewport.
bool wholeInView(PageMessage &page, const QWidget *row)
{
    const QWidget *viewport = page.findChild<QtMaterialCanvas *>()->viewport();
    return row && row->isVisible()
           && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
}

MessageItem *rowOf(const PageMessage &page, int id)
{
    for (MessageItem *item : page.messageItems()) {
        if (item->record().id == id)
            return item;
    }
    return nullptr;
}

} // namespace

class TestPageMessage : public QObject
{
    Q_OBJECT

private:
    PageMessage *m_page = nullptr;
    QSignalSpy *m_information = nullptr;
    QSignalSpy *m_removal = nullptr;
    QTemporaryDir m_dir;

    // The ids each removal told, ascending, one entry per signal.
    QStringList removals() const
    {
        QStringList told;
        for (const QList<QVariant> &signal : qAsConst(*m_removal)) {
            QStringList ids;
            for (const int id : signal.at(0).value<QVector<int>>())
                ids << QString::number(id);
            told << ids.join(QLatin1Char(' '));
        }
        return told;
    }

    // The rows the removals told of, all signals together.
    int removedRows() const
    {
        int rows = 0;
        for (const QList<QVariant> &signal : qAsConst(*m_removal))
            rows += signal.at(0).value<QVector<int>>().size();
        return rows;
    }

private slots:
    void init()
    {
        QVERIFY(MessageFixture::open());
        QVERIFY(MessageFixture::run(QLatin1String(kLogRows)));
        m_page = new PageMessage(QStringLiteral("Message"), QStringLiteral("Message"));
        m_page->resize(1600, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        setRange(*m_page, QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("2024-03-04 12:00:00"));
        m_information = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        m_removal = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessages);
    }

    void cleanup()
    {
        delete m_information;
        delete m_removal;
        delete m_page;
        setListDeleteStepHook(nullptr);
        setListDeletePieceRows(0);
    }

    void filters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("shown");
        // Both edge seconds are in; one second by falling id.
        QTest::newRow("all") << 0 << 0 << 0 << "5 4 3 2 1";
        QTest::newRow("alarm") << 2 << 0 << 0 << "3 1";
        QTest::newRow("processed") << 0 << 4 << 0 << "2";
        QTest::newRow("second room") << 0 << 0 << 2 << "4 3";
        QTest::newRow("service, suspend, first room") << 1 << 1 << 1 << "5";
    }

    // Combo entries by index: their item data picks the rows.
    void filters()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, room);
        QFETCH(QString, shown);
        combo(*m_page, "type")->setCurrentIndex(type);
        combo(*m_page, "status")->setCurrentIndex(status);
        combo(*m_page, "room")->setCurrentIndex(room);
        QCOMPARE(shownIds(*m_page), shown);
    }

    // Entry resets every filter and the last 7 days, and shows rooms added since.
    void entryResets()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(MessageFixture::run(
            QStringLiteral("insert into tbl_message_log(id,message_id,message_type,message_status,room_id,recv_time) "
                           "values(10,1,1,0,1,'%1'),(11,1,1,0,1,'%2');"
                           "insert into tbl_room(room_id,floor_id,region_id,room_name) values(3,1,1,'Hall');")
                .arg(now.addSecs(-3600).toString(kFormat), now.addDays(-8).toString(kFormat))));
        combo(*m_page, "type")->setCurrentIndex(1);
        emit g_broadcastSocket.signalsPageEnter();
        QCOMPARE(combo(*m_page, "type")->currentIndex(), 0);
        QCOMPARE(combo(*m_page, "room")->count(), 4);
        QCOMPARE(combo(*m_page, "room")->itemText(3), QStringLiteral("Villa-Ground-Hall"));
        QCOMPARE(shownIds(*m_page), QStringLiteral("10"));
    }

    // Entry resets three combos, refills the rooms and sets two dates, yet builds the list once.
    void entryBuildsOnce()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(MessageFixture::run(
            QStringLiteral("insert into tbl_message_log(id,message_id,message_type,message_status,room_id,recv_time) "
                           "values(10,1,1,0,1,'%1'),(11,1,1,0,2,'%2');")
                .arg(now.addSecs(-3600).toString(kFormat), now.addSecs(-7200).toString(kFormat))));
        combo(*m_page, "type")->setCurrentIndex(1);
        combo(*m_page, "room")->setCurrentIndex(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *list = m_page->findChild<QWidget *>(QStringLiteral("messages"));
        const int before = list->findChildren<MessageItem *>().size();
        emit g_broadcastSocket.signalsPageEnter();
        QCOMPARE(shownIds(*m_page), QStringLiteral("10 11"));
        // The rows of every build stay children until the event loop deletes them.
        QCOMPARE(list->findChildren<MessageItem *>().size(), before + 2);
    }

    // Handled from its row and exported without a rebuild: the workbook has the new
    // status from the row, and the remark and deal time from the table.
    void exportAfterHandling()
    {
        registerMessageDialogs();
        MessageItem *row = nullptr;
        for (MessageItem *item : m_page->messageItems()) {
            if (item->record().id == 4)
                row = item;
        }
        QVERIFY(row);
        whenModal<MessageDlg>([](MessageDlg *dialog) {
            dialog->findChild<QtMaterialComboBox *>(QStringLiteral("messageStatus"))
                ->setCurrentText(QStringLiteral("processed"));
            dialog->findChild<QtMaterialLineEdit *>(QStringLiteral("messageRemark"))->setText(QStringLiteral("mopped"));
            dialog->findChild<QtMaterialFlatButton *>(QStringLiteral("ok"))->click();
        });
        row->slotsPressed();
        QCOMPARE(shownIds(*m_page), QStringLiteral("5 4 3 2 1"));
        const QString dealt =
            sqliteRead(MessageFixture::path(), QStringLiteral("select deal_time from tbl_message_log where id = 4"));
        QVERIFY(!dealt.isEmpty());

        const QString path = m_dir.filePath(QStringLiteral("handled.xlsx"));
        QVERIFY(exportListTo(*m_page, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        const QJsonObject cells =
            seen.value(QStringLiteral("cells")).toObject().value(QStringLiteral("message")).toObject();
        QStringList third;
        for (const char *column : {"A", "F", "G", "H"})
            third << cells.value(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(3)).toArray().at(1).toString();
        QCOMPARE(third, (QStringList{"2024-03-04 12:00:00", "processed", "mopped", dealt}));
    }

    void longRoomNames_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QSize>("screen");
        const QString hebrew = QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa ");
        for (const QSize &screen : {QSize(1280, 800), QSize(1920, 1080)}) {
            const QByteArray at = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            // The report's long region: the page was laid out for it (58 px past a 1024-pixel window);
            // here it keeps to the screen all the same, its room's name shown.
            QTest::newRow("long region at " + at) << "Main building, north wing" << "Guest bedroom" << screen;
            // A 400-letter room made the page 5,302 px wide; the times, the export and the rows' status lay beyond.
            QTest::newRow("400-letter room at " + at)
                << "Villa" << QStringLiteral("conferenceroomeastwing").repeated(19) << screen;
            // A 200-letter region before a Hebrew room.
            QTest::newRow("200-letter region, Hebrew room at " + at)
                << QStringLiteral("Harbour street office tower ").repeated(8).left(200) << hebrew.repeated(3) << screen;
            // Hebrew names throughout, 400 letters in all.
            QTest::newRow("Hebrew names at " + at) << hebrew.repeated(20) << hebrew.repeated(20) << screen;
        }
    }

    // However long the rooms' names, the page keeps to the screen's width: the filters, the times
    // and the export icon on it, the room filter's entry cut with its room's name kept where it fits.
    void longRoomNames()
    {
        QFETCH(QString, region);
        QFETCH(QString, room);
        QFETCH(QSize, screen);
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_region set region_name = '%1';"
                                                   "update tbl_floor set floor_name = 'First floor';"
                                                   "update tbl_room set room_name = '%2' where room_id = 2;")
                                        .arg(region, room)));
        // A page made once the names are long, as the main window makes it on the first visit.
        PageMessage fresh(QStringLiteral("Message"), QStringLiteral("Message"));
        QtMaterialComboBox *rooms = combo(fresh, "room");
        rooms->setCurrentIndex(2);
        QCOMPARE(rooms->currentText(), region + QStringLiteral("-First floor-") + room);
        // The page below the menu bar on a screen of that size.
        const QSize page(screen.width(), screen.height() - 80);
        fresh.resize(page);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QVERIFY2(fresh.minimumSizeHint().width() <= page.width(),
                 qPrintable(QString::number(fresh.minimumSizeHint().width())));
        QTRY_COMPARE(fresh.size(), page);
        const QRect inside = fresh.rect();
        for (const char *name : {"type", "status", "room", "start", "end", "export", "messages"}) {
            auto *widget = fresh.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(widget, name);
            const QRect at(widget->mapTo(&fresh, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(at), name);
        }
        const QString shown = rooms->shownText();
        const QFontMetrics metrics(rooms->font());
        if (shown == rooms->currentText())
            QVERIFY(metrics.horizontalAdvance(shown) < rooms->width());
        else
            QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        if (metrics.horizontalAdvance(QStringLiteral("\u2026-\u2026-") + room) < rooms->width() - 40)
            QVERIFY2(shown.endsWith(QLatin1Char('-') + room), qPrintable(shown));
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("logs");
        QTest::addColumn<int>("removals");
        QTest::newRow("deleted") << false << "1 2 3" << 2;
        // A failed deletion keeps every row, says so, and tells no view.
        QTest::newRow("deletion fails") << true << "1 2 3 4 5" << 0;
    }

    void deletion()
    {
        QFETCH(bool, refuse);
        QFETCH(QString, logs);
        QFETCH(int, removals);
        if (refuse) {
            QVERIFY(MessageFixture::run(QStringLiteral(
                "create trigger refuse before delete on tbl_message_log when old.id = 5 "
                "begin select raise(abort,'no'); end;")));
        }
        m_page->labelDelete_pressed();
        for (MessageItem *item : m_page->messageItems()) {
            if (item->record().id >= 4)
                emit item->signalsPressed();
        }
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(logIds(), logs);
        QCOMPARE(removedRows(), removals);
        QCOMPARE(m_information->isEmpty(), !refuse);
        QCOMPARE(shownIds(*m_page), refuse ? QStringLiteral("5 4 3 2 1") : QStringLiteral("3 2 1"));
    }

    // The list rebuilt while the question is open (a modal dialog does not stop
    // page requests or messages coming in) puts other rows at the ticked places:
    // the rows ticked are the rows deleted, and the views hear of those alone.
    void rebuiltUnderTheQuestion_data()
    {
        QTest::addColumn<QString>("rebuild");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a newer row listed") << "insert" << "1 3 5 6";
        QTest::newRow("a listed row gone") << "remove" << "1 3";
        QTest::newRow("page entered again") << "enter" << "1 3 5 20 21 22 23 24 25";
    }
    void rebuiltUnderTheQuestion()
    {
        QFETCH(QString, rebuild);
        QFETCH(QString, kept);
        m_page->labelDelete_pressed();
        for (MessageItem *item : m_page->messageItems()) {
            if (item->record().id == 2 || item->record().id == 4)
                emit item->signalsPressed();
        }
        whenModal<ZELMessageBox>([this, rebuild](ZELMessageBox *box) {
            if (rebuild == QLatin1String("insert")) {
                QVERIFY(MessageFixture::run(QStringLiteral(
                    "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,"
                    "message_log_remark,recv_time,deal_time) values(6,2,0,0,1,1,'','2024-03-04 12:00:00','');")));
                m_page->buildMessageItems();
            } else if (rebuild == QLatin1String("remove")) {
                QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_message_log where id = 5;")));
                m_page->buildMessageItems();
            } else {
                // Six messages of the last hours: the week the entry shows.
                for (int id = 20; id <= 25; ++id) {
                    QVERIFY(MessageFixture::run(
                        QStringLiteral("insert into tbl_message_log(id,message_id,message_type,message_status,"
                                       "panel_id,room_id,message_log_remark,recv_time,deal_time) "
                                       "values(%1,2,0,0,1,1,'','%2','');")
                            .arg(id)
                            .arg(QDateTime::currentDateTime().addSecs(-60 * id).toString(kFormat))));
                }
                emit g_broadcastSocket.signalsPageEnter(QString(), QString());
                QCOMPARE(m_page->messageCount(), 6);
            }
            box->accept();
        });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(logIds(), kept);
        QCOMPARE(removals(), QStringList{QStringLiteral("2 4")});
        QVERIFY(m_information->isEmpty());
    }

    // A delete whose statement passes yet leaves a row (the database keeps it
    // back) is no success: the user is told, and no view drops a row.
    void rowKeptBackIsReported()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "create trigger keep before delete on tbl_message_log when old.id = 4 begin select raise(ignore); end;")));
        m_page->labelDelete_pressed();
        for (MessageItem *item : m_page->messageItems()) {
            if (item->record().id == 2 || item->record().id == 4)
                emit item->signalsPressed();
        }
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        QVERIFY(pressDelete(*m_page));
        // All or none: the other ticked row stays too, and no view drops a row.
        QCOMPARE(logIds(), QStringLiteral("1 2 3 4 5"));
        QCOMPARE(m_removal->count(), 0);
        QCOMPARE(m_information->count(), 1);
        QCOMPARE(m_information->at(0).at(0).toString(), QStringLiteral("Fail to delete messages."));
        QCOMPARE(shownIds(*m_page), QStringLiteral("5 4 3 2 1"));
    }

    // One room's messages newest first, names looked up per row, a missing
    // floor kept as its hyphens, a deleted log row as empty cells.
    void exportReadBack()
    {
        combo(*m_page, "room")->setCurrentIndex(2);
        QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_floor; delete from tbl_message_log where id = 3;")));
        const QString path = m_dir.filePath(QStringLiteral("message.xlsx"));
        setIniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), m_dir.path());
        QVERIFY(exportListTo(*m_page, path));
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("Exprot successfully"));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(seen.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("message")});
        const QJsonObject cells =
            seen.value(QStringLiteral("cells")).toObject().value(QStringLiteral("message")).toObject();
        auto row = [&cells](int r) {
            QStringList texts;
            for (int c = 0; c < 8; ++c) {
                const QJsonArray cell = cells.value(QStringLiteral("%1%2").arg(QChar('A' + c)).arg(r)).toArray();
                texts << (cell.isEmpty() ? QStringLiteral("<none>") : cell.at(1).toString());
            }
            return texts;
        };
        QCOMPARE(row(1), (QStringList{"Receiving Time", "Room Name", "Panel Name", "Message Name", "Message Type",
                                      "Message Status", "Message Remark", "Deal Time"}));
        QCOMPARE(row(2), (QStringList{"2024-03-04 12:00:00", "Villa--Kitchen", "Kitchen Panel", "Towels",
                                      "service message", "suspend", "", ""}));
        QCOMPARE(row(3), (QStringList{"", "Villa--Kitchen", "Kitchen Panel", "Fire", "alarm message", "suspend", "",
                                      ""}));
        QCOMPARE(row(4).first(), QStringLiteral("<none>"));
    }

    // An acknowledgement of a row out of view reaches its row when it is scrolled
    // into view, and the export, which holds every row of the list. End shows the
    // oldest row whole and the middle of the bar the middle of the list.
    void longListFollowsAcknowledgements_data() { addTailSizes(); }
    void longListFollowsAcknowledgements()
    {
        QFETCH(int, count);
        QVERIFY(addLongTail(count));
        m_page->buildMessageItems();
        QCOMPARE(m_page->messageCount(), count + 5);
        QVERIFY(m_page->messageItems().size() < 40);
        QVERIFY(!rowOf(*m_page, 1000));
        messageRecord acknowledged = rowOf(*m_page, 5)->record();
        acknowledged.id = 1000;
        acknowledged.message_status = 3;
        emit g_broadcastSocket.signalsUpdateMessage(acknowledged);

        QTRY_VERIFY(scrollBar(*m_page)->maximum() > 0);
        scrollBar(*m_page)->setValue(scrollBar(*m_page)->maximum() / 2);
        const int middle = (count + 5) / 2;
        bool middleShown = false;
        for (MessageItem *item : m_page->messageItems())
            middleShown |= indexOf(item->record().id, count) == middle && wholeInView(*m_page, item);
        QVERIFY2(middleShown, qPrintable(shownIds(*m_page)));

        QTest::keyClick(scrollBar(*m_page), Qt::Key_End);
        QCOMPARE(scrollBar(*m_page)->value(), scrollBar(*m_page)->maximum());
        QVERIFY2(wholeInView(*m_page, rowOf(*m_page, 1)), qPrintable(shownIds(*m_page)));
        QCOMPARE(m_page->messageItems().last(), rowOf(*m_page, 1));
        QVERIFY(rowOf(*m_page, 1000));
        QCOMPARE(rowOf(*m_page, 1000)->record().message_status, 3);
        QCOMPARE(QString::fromUtf8(rowOf(*m_page, 1000)->record().recv_time), QStringLiteral("2024-03-01 00:00:01"));

        const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
        QVERIFY(exportListTo(*m_page, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        const QJsonObject cells =
            seen.value(QStringLiteral("cells")).toObject().value(QStringLiteral("message")).toObject();
        const auto cell = [&cells](const char *column, int row) {
            return cells.value(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)).toArray().at(1).toString();
        };
        // Rows 5 4 3 2, the tail newest first, then row 1: row 1000 is the last but one.
        QCOMPARE(cell("A", count + 5), QStringLiteral("2024-03-01 00:00:01"));
        QCOMPARE(cell("F", count + 5), QStringLiteral("processed"));
        QCOMPARE(cell("A", count + 6), QStringLiteral("2024-03-01 00:00:00"));
        QVERIFY(cells.value(QStringLiteral("A%1").arg(count + 7)).isUndefined());
    }

    // Select All ticks rows out of view too; a row unticked in view stays out of
    // the deletion, and every view hears of each row really gone, once a piece:
    // a million rows told one by one held the window for a minute.
    void longListDeletion_data() { addTailSizes(); }
    void longListDeletion()
    {
        QFETCH(int, count);
        setListDeletePieceRows(1000);
        QVERIFY(addLongTail(count));
        m_page->buildMessageItems();
        QTRY_VERIFY(scrollBar(*m_page)->maximum() > 0);
        m_page->labelDelete_pressed();
        m_page->findChild<QtMaterialFlatButton *>(QStringLiteral("selectAll"))->click();
        emit rowOf(*m_page, 5)->signalsPressed();
        QTest::keyClick(scrollBar(*m_page), Qt::Key_End);
        QVERIFY(rowOf(*m_page, 1)->isChecked());
        scrollBar(*m_page)->setValue(0);
        QVERIFY(!rowOf(*m_page, 5)->isChecked());

        QString question;
        whenModal<ZELMessageBox>([&question](ZELMessageBox *box) {
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text().contains(QLatin1String("msgs")))
                    question = label->text();
            }
            box->accept();
        });
        QVERIFY(pressDelete(*m_page));
        QCOMPARE(question, QStringLiteral("%1 msgs will be deleted.").arg(count + 4));
        QCOMPARE(logIds(), QStringLiteral("5"));
        QCOMPARE(removedRows(), count + 4);
        // A piece at most; pieces committed while the window was busy are told together.
        QVERIFY2(m_removal->count() >= 1 && m_removal->count() <= (count + 4 + 999) / 1000,
                 qPrintable(QString::number(m_removal->count())));
        QSet<QString> told;
        for (const QString &ids : removals()) {
            for (const QString &id : ids.split(QLatin1Char(' ')))
                told << id;
        }
        QCOMPARE(told.size(), count + 4);
        QVERIFY(!told.contains(QStringLiteral("5")));
        QCOMPARE(shownIds(*m_page), QStringLiteral("5"));
    }

    // Leaving the page part way through a deletion keeps the rows not deleted yet, and
    // the views hear of exactly the rows that went.
    void leftPartWayTellsTheViews()
    {
        setListDeletePieceRows(1);
        QSemaphore reached;
        QSemaphore go;
        holdListDeleteAt(1, reached, go);
        m_page->labelDelete_pressed();
        for (MessageItem *item : m_page->messageItems()) {
            if (item->record().id == 2 || item->record().id == 4)
                emit item->signalsPressed();
        }
        whenModal<ZELMessageBox>([](ZELMessageBox *box) { box->accept(); });
        m_page->labelDelete_pressed();
        QVERIFY(reached.tryAcquire(1, 60000));
        emit g_broadcastSocket.signalsPageLeave(QStringLiteral("Message"));
        QCOMPARE(logIds(), QStringLiteral("1 2 3 5"));
        QCOMPARE(removals(), QStringList{QStringLiteral("4")});
        QCOMPARE(m_information->count(), 0);
    }

    // Nothing listed: no dialog, no file.
    void exportNothing()
    {
        setRange(*m_page, QStringLiteral("2023-01-01 00:00:00"), QStringLiteral("2023-01-02 00:00:00"));
        m_page->labelExport_pressed();
        QCOMPARE(m_information->last().at(0).toString(), QStringLiteral("No messages"));
    }
};

QTEST_MAIN(TestPageMessage)
#include "tst_pagemessage.moc"
