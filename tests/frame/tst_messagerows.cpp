// The message row and the manager tile: what they show of a logged message,
// how they follow announcements, acknowledgements and removals, and presses.

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "frame/manageritem.h"
#include "frame/messagedialogs.h"
#include "frame/messageitem.h"
#include "material/qtmaterialstyle.h"
#include "tests/support/databaselock.h"
#include "tests/support/messagefixture.h"
#include "tests/support/projectfolder.h"
#include "storage/messagelog.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

messageRecord logRow(int id, int status = 0, int type = 1, int messageId = 1)
{
    messageRecord record;
    record.id = id;
    record.message_id = messageId;
    record.message_type = type;
    record.message_status = status;
    record.panel_id = 1;
    record.room_id = 1;
    setMessageText(record.recv_time, QStringLiteral("2024-03-05 14:07:09"));
    return record;
}

QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool hasColour(const QImage &image, const QRect &box, const QColor &colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Some pixel of the box is not the given colour.
bool drawnOver(const QImage &image, const QRect &box, const QColor &colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixelColor(x, y) != colour)
                return true;
        }
    }
    return false;
}

universalSwitchMessage announcement(int logId, int status)
{
    universalSwitchMessage msg;
    msg.log_id = logId;
    msg.room_id = 1;
    msg.message_status = status;
    return msg;
}

} // namespace

class TestMessageRows : public QObject
{
    Q_OBJECT

private:
    int m_edits = 0;
    bool m_accept = false;
    // Runs while the dialog is open.
    std::function<void()> m_whileOpen;

    // Pending rows of room 1 today, and rows that must not be loaded.
    static bool writeDay()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        return MessageFixture::run(
            QStringLiteral("insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,"
                           "recv_time) values(1,1,1,0,1,1,'%1 08:00:00'),(2,2,0,0,1,1,'%1 09:00:00'),"
                           "(3,1,1,0,1,1,'%1 10:00:00'),(4,1,1,3,1,1,'%1 11:00:00'),(5,1,1,0,1,1,'%2 08:00:00'),"
                           "(6,1,1,0,2,2,'%1 08:00:00'),(7,2,0,0,1,1,'%1 12:00:00');")
                .arg(today, yesterday));
    }

    static QString listed(const ManagerItem &tile)
    {
        QStringList ids;
        for (const messageRecord &record : tile.messages())
            ids << QString::number(record.id);
        return ids.join(QLatin1Char(' '));
    }

    static void poll(ManagerItem &tile)
    {
        QVERIFY(QMetaObject::invokeMethod(&tile, "onPoll"));
    }

private slots:
    void initTestCase()
    {
        MessageDialogs dialogs;
        dialogs.editMessage = [this](messageRecord &record) {
            ++m_edits;
            if (m_whileOpen)
                m_whileOpen();
            if (!m_accept)
                return false;
            record.message_status = 3;
            return true;
        };
        setMessageDialogs(dialogs);
    }

    void init()
    {
        QVERIFY(MessageFixture::open());
        m_edits = 0;
        m_accept = false;
        m_whileOpen = nullptr;
    }

    // An acknowledgement reaches only the row of its own log row; setRecord replaces whatever id it has.
    void rowFollowsItsOwnUpdates()
    {
        MessageItem row(logRow(1));
        emit g_broadcastSocket.signalsUpdateMessage(logRow(2, 3));
        QCOMPARE(row.record().message_status, 0);
        emit g_broadcastSocket.signalsUpdateMessage(logRow(1, 4));
        QCOMPARE(row.record().message_status, 4);
        QCOMPARE(row.names().statusName, QStringLiteral("secured"));
        row.setRecord(logRow(9, 2));
        QCOMPARE(row.record().id, 9);
    }

    // Selection mode only ticks; otherwise the message dialog edits a copy, taken back only when accepted.
    void rowPress()
    {
        MessageItem row(logRow(1));
        row.resize(1400, 40);
        row.slotsMessageVisible(true);
        row.slotsPressed();
        QVERIFY(row.isChecked());
        QCOMPARE(m_edits, 0);
        row.slotsMessageVisible(false);
        QVERIFY(row.isChecked());

        row.slotsPressed();
        QCOMPARE(m_edits, 1);
        QCOMPARE(row.record().message_status, 0);
        m_accept = true;
        row.slotsPressed();
        QCOMPARE(row.record().message_status, 3);
    }

    // The list was built anew under the open dialog and the row now shows another message: the answer is
    // not put on that one.
    void rowHandedAnotherMessageMeanwhile()
    {
        MessageItem row(logRow(1));
        m_accept = true;
        m_whileOpen = [&row] { row.setRecord(logRow(2)); };
        row.slotsPressed();
        QCOMPARE(row.record().id, 2);
        QCOMPARE(row.record().message_status, 0);
    }

    // The row's names come from the definition, panel and room; a rename shows once the row is shown again.
    void rowNames()
    {
        MessageItem row(logRow(1));
        QVERIFY(row.names().defined);
        QCOMPARE(row.names().roomText, QStringLiteral("Villa-Ground-Lounge"));
        QCOMPARE(row.names().panelName, QStringLiteral("Lounge Panel"));
        QCOMPARE(row.names().messageName, QStringLiteral("Fire"));
        QCOMPARE(row.names().typeName, QStringLiteral("alarm message"));
        QCOMPARE(row.names().statusName, QStringLiteral("suspend"));

        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_room set room_name = 'Den' where room_id = 1;")));
        row.show();
        QCOMPARE(row.names().roomText, QStringLiteral("Villa-Ground-Den"));

        MessageItem orphan(logRow(2, 0, 1, 42));
        QVERIFY(!orphan.names().defined);
        QCOMPARE(orphan.names().roomText, QString());
    }

    void rowColour_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("pending alarm") << 0 << 1 << QColor(227, 81, 81);
        QTest::newRow("pending service message") << 0 << 0 << QColor(171, 210, 101);
        QTest::newRow("user-cancelled alarm") << 1 << 1 << QColor(255, 165, 0);
        QTest::newRow("secured service message") << 4 << 0 << QColor(255, 165, 0);
    }

    // The texts tell pending alarms, pending service messages and everything else apart.
    void rowColour()
    {
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(QColor, colour);
        MessageItem row(logRow(1, status, type));
        row.resize(1400, 40);
        const QImage image = rendered(row);
        QVERIFY(hasColour(image, QRect(80, 5, 250, 30), colour));
        QVERIFY(hasColour(image, QRect(1400 - 161, 5, 150, 30), colour));
    }

    void roomCaption_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        // No width to spare: the boxes the row always had.
        QTest::newRow("1080 wide") << 1080 << false;
        // A full-screen page: the caption was cut to "House-Groun…" with hundreds of pixels free.
        QTest::newRow("1840 wide") << 1840 << true;
    }

    // A wide row gives the room caption room enough; the six boxes stay in order without overlapping.
    void roomCaption()
    {
        QFETCH(int, width);
        QFETCH(bool, whole);
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_region set region_name = 'House' where region_id = 1;"
                                                   "update tbl_floor set floor_name = 'Ground Floor';"
                                                   "update tbl_room set room_name = 'Living Room' where room_id = 1;")));
        const QString caption = QStringLiteral("House-Ground Floor-Living Room");
        const QList<QRect> boxes = MessageItem::textBoxes(width, 40);
        QCOMPARE(boxes.size(), 6);
        // Time, room, panel and name side by side (the type box has always touched the name box by a pixel).
        for (int i = 1; i < 4; ++i)
            QVERIFY2(boxes.at(i).left() > boxes.at(i - 1).right(), qPrintable(QString::number(i)));
        QCOMPARE(boxes.at(1).left(), 340);
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
        QCOMPARE(metrics.elidedText(caption, Qt::ElideRight, boxes.at(1).width()) == caption, whole);

        MessageItem row(logRow(1));
        QCOMPARE(row.names().roomText, caption);
        row.resize(width, 40);
        const QImage image = rendered(row);
        // Drawn past the 150 pixels of the narrow box, and only in its own box.
        const QRect beyond(491, 5, boxes.at(1).right() - 490, 30);
        QCOMPARE(hasColour(image, beyond, QColor(227, 81, 81)), whole);
    }

    void longRoomCaption_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<int>("width");
        const QString hebrew = QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa ");
        for (int width : {1080, 1840}) {
            // A long region took the room's name off the row's room box.
            QTest::addRow("200-letter region at %d", width)
                << QStringLiteral("Harbour street office tower ").repeated(8).left(200) << "Ground Floor" << width;
            QTest::addRow("Hebrew region and floor at %d", width) << hebrew.repeated(20) << hebrew.repeated(10) << width;
        }
    }

    // The row's room box ends in its room's own name: the region and floor are cut first.
    void longRoomCaption()
    {
        QFETCH(QString, region);
        QFETCH(QString, floor);
        QFETCH(int, width);
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_region set region_name = '%1' where region_id = 1;"
                                                   "update tbl_floor set floor_name = '%2';")
                                        .arg(region, floor)));
        MessageItem row(logRow(1));
        row.resize(width, 40);
        QCOMPARE(row.names().roomText, region + QLatin1Char('-') + floor + QStringLiteral("-Lounge"));
        const QString shown = row.shownText(1);
        QVERIFY2(shown.endsWith(QStringLiteral("-Lounge")), qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
        QVERIFY(metrics.horizontalAdvance(shown) <= MessageItem::textBoxes(width, 40).at(1).width());
    }

    // A message whose definition is gone is an empty card with its bottom line.
    void rowWithoutDefinition()
    {
        MessageItem row(logRow(1, 0, 1, 42));
        row.resize(1400, 40);
        const QImage image = rendered(row);
        QVERIFY(!hasColour(image, QRect(0, 0, 1400, 38), QColor(227, 81, 81)));
        QVERIFY(image.pixelColor(700, 39).lightness() > cardColor().lightness() + 40);
    }

    // A room tile shows the day's pending messages of its room, one per tick, in turn.
    void tileRotation()
    {
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QStringLiteral("Lounge"), QStringLiteral("room_1"), false, cardColor(),
                         300, 160);
        QCOMPARE(listed(tile), QStringLiteral("1 2 3 7"));
        QVERIFY(tile.pollTimer().isActive());
        QCOMPARE(tile.pollTimer().interval(), 3000);
        QCOMPARE(tile.currentMessage(), -1);
        QList<int> shown;
        for (int i = 0; i < 5; ++i) {
            poll(tile);
            shown << tile.currentMessage();
        }
        QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 0}));
    }

    // A new pending message shows at once; a message announced again is not listed twice.
    void tileNewMessage()
    {
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        QVERIFY(MessageFixture::run(QStringLiteral(
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time) "
            "values(8,1,1,0,1,1,'x');")));
        emit g_broadcastSocket.signalsAppendMessage(announcement(8, 0));
        QCOMPARE(listed(tile), QStringLiteral("1 2 3 7 8"));
        QCOMPARE(tile.currentMessage(), 4);
        poll(tile);
        QCOMPARE(tile.currentMessage(), 0);

        emit g_broadcastSocket.signalsAppendMessage(announcement(2, 0));
        QCOMPARE(listed(tile), QStringLiteral("1 2 3 7 8"));
        QCOMPARE(tile.currentMessage(), 1);
        // Another room's message and a row that does not exist add nothing.
        universalSwitchMessage other = announcement(6, 0);
        other.room_id = 2;
        emit g_broadcastSocket.signalsAppendMessage(other);
        emit g_broadcastSocket.signalsAppendMessage(announcement(99, 0));
        QCOMPARE(listed(tile), QStringLiteral("1 2 3 7 8"));
    }

    // A room without messages must not wake an idle screen; one announced starts the turn,
    // and once its last message is gone the tile clears it and sleeps again.
    void tileSleepsWithoutMessages()
    {
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 3, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        QVERIFY(tile.messages().isEmpty());
        QVERIFY(!tile.pollTimer().isActive());

        QVERIFY(MessageFixture::run(QStringLiteral(
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time) "
            "values(9,1,1,0,1,3,'x');")));
        universalSwitchMessage message = announcement(9, 0);
        message.room_id = 3;
        emit g_broadcastSocket.signalsAppendMessage(message);
        QCOMPARE(tile.currentMessage(), 0);
        QVERIFY(tile.pollTimer().isActive());
        QCOMPARE(tile.pollTimer().interval(), 3000);

        emit g_broadcastSocket.signalsRemoveMessage(9, 0);
        QVERIFY(tile.messages().isEmpty());
        QVERIFY(tile.pollTimer().isActive());
        poll(tile);
        QCOMPARE(tile.currentMessage(), -1);
        QVERIFY(!tile.pollTimer().isActive());
    }

    // Handled messages leave the list; the shown index stays inside it.
    void tileAcknowledgement()
    {
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        for (int i = 0; i < 4; ++i)
            poll(tile);
        QCOMPARE(tile.currentMessage(), 3);
        emit g_broadcastSocket.signalsUpdateMessage(logRow(7, 3));
        QCOMPARE(listed(tile), QStringLiteral("1 2 3"));
        QCOMPARE(tile.currentMessage(), 0);
        // An update for a message the tile does not list (another day's) adds nothing.
        emit g_broadcastSocket.signalsUpdateMessage(logRow(5, 0));
        QCOMPARE(listed(tile), QStringLiteral("1 2 3"));
        // A service switch turned off removes its message too.
        emit g_broadcastSocket.signalsAppendMessage(announcement(2, 1));
        QCOMPARE(listed(tile), QStringLiteral("1 3"));
        emit g_broadcastSocket.signalsRemoveMessage(1, 1);
        QCOMPARE(listed(tile), QString());
        poll(tile);
        QCOMPARE(tile.currentMessage(), -1);
    }

    void tileRemoval_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("left");
        QTest::newRow("one log row") << 3 << 0 << "1 2 7";
        QTest::newRow("the room") << 1 << 1 << "";
        QTest::newRow("the panel") << 1 << 2 << "";
        QTest::newRow("a definition") << 2 << 3 << "1 3";
        QTest::newRow("another room") << 2 << 1 << "1 2 3 7";
    }

    // Removals take out what they name.
    void tileRemoval()
    {
        QFETCH(int, value);
        QFETCH(int, type);
        QFETCH(QString, left);
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        emit g_broadcastSocket.signalsRemoveMessage(value, type);
        QCOMPARE(listed(tile), left);
    }

    void tileRemovalOfMany_data()
    {
        QTest::addColumn<QVector<int>>("ids");
        QTest::addColumn<QString>("left");
        QTest::newRow("some of its rows and others") << QVector<int>{2, 3, 99} << "1 7";
        QTest::newRow("all of its rows") << QVector<int>{1, 2, 3, 7} << "";
        QTest::newRow("none of its rows") << QVector<int>{4, 5, 6} << "1 2 3 7";
    }

    // A deletion's piece tells its rows at once: the tile drops exactly its own of them.
    void tileRemovalOfMany()
    {
        QFETCH(QVector<int>, ids);
        QFETCH(QString, left);
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        emit g_broadcastSocket.signalsRemoveMessages(ids);
        QCOMPARE(listed(tile), left);
    }

    // Every tile hears of every removal while a deletion holds the file: one that lost
    // none of its messages must not look its shown message up again (a query that waits
    // for the file, once for each of a million rows).
    void othersRemovalsCostTheTileNothing()
    {
        QVERIFY(writeDay());
        ManagerItem tile(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), false, cardColor(), 300, 160);
        poll(tile);
        const QString listedBefore = listed(tile);
        const int shown = tile.currentMessage();
        g_cppSQLite3DB.setBusyWait(50, nullptr);
        g_cppSQLite3DB.close();
        g_cppSQLite3DB.open();
        const int failures = g_cppSQLite3DB.failureCount();
        {
            DatabaseLock lock(MessageFixture::path());
            QVERIFY(lock.isHeld());
            emit g_broadcastSocket.signalsRemoveMessages(QVector<int>{4, 5, 6, 99});
            emit g_broadcastSocket.signalsRemoveMessage(99, 0);
            emit g_broadcastSocket.signalsRemoveMessage(2, 1);
        }
        g_cppSQLite3DB.setBusyWait(CppSQLite3DB::kDefaultBusyWaitMs, nullptr);
        QCOMPARE(g_cppSQLite3DB.failureCount(), failures);
        QCOMPARE(listed(tile), listedBefore);
        QCOMPARE(tile.currentMessage(), shown);
    }

    // Tiles of the room manager, other kinds and the add tile never load or rotate messages.
    void tilesWithoutMessages()
    {
        QVERIFY(writeDay());
        ManagerItem deletable(ManagerItemRoom, 1, QString(), QStringLiteral("room_1"), true, cardColor(), 300, 160);
        ManagerItem mood(ManagerItemMood, 1, QString(), QStringLiteral("moods_1"), false, cardColor(), 300, 160);
        ManagerItem add(ManagerItemAdd, 0, QString(), QString(), false, cardColor(), 300, 160);
        for (ManagerItem *tile : {&deletable, &mood, &add}) {
            QVERIFY(tile->messages().isEmpty());
            QVERIFY(!tile->pollTimer().isActive());
        }
        emit g_broadcastSocket.signalsAppendMessage(announcement(1, 0));
        QVERIFY(deletable.messages().isEmpty());
    }

    // A press reports edit before icon edit; the close button reports only the deletion.
    void tilePresses()
    {
        ManagerItem tile(ManagerItemLight, 4, QStringLiteral("Spot"), QStringLiteral("light_01_on"), true,
                         cardColor(), 192, 192);
        tile.show();
        QStringList order;
        connect(&tile, &ManagerItem::signalsEdit, this, [&](int type, int id) { order << QStringLiteral("edit %1 %2").arg(type).arg(id); });
        connect(&tile, &ManagerItem::signalsIconEdit, this, [&](QString name) { order << QStringLiteral("icon ") + name; });
        connect(&tile, &ManagerItem::signalsDelete, this, [&](int type, int id) { order << QStringLiteral("delete %1 %2").arg(type).arg(id); });
        QTest::mouseClick(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(96, 96));
        QCOMPARE(order, (QStringList{"edit 4 4", "icon light_01_on"}));
        order.clear();
        auto *close = tile.findChild<QWidget *>(QStringLiteral("delete"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
        QCOMPARE(order, (QStringList{"delete 4 4"}));
    }

    // A long remark of the shown message ends in an ellipsis inside the tile; it ran past the tile's
    // right edge and was cut there with no sign.
    void tileMessageCut()
    {
        QVERIFY(writeDay());
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_message set message_remark = '%1' where message_id = 1;")
                                        .arg(QStringLiteral("Fire in the north wing ").repeated(9))));
        ManagerItem tile(ManagerItemRoom, 1, QStringLiteral("Lounge"), QStringLiteral("room_1"), false, cardColor(),
                         300, 160);
        poll(tile);
        QCOMPARE(tile.currentMessage(), 0);
        const QString shown = tile.shownMessage();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(tile.rect().contains(tile.messageBox()));
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
        QVERIFY(metrics.horizontalAdvance(shown) <= tile.messageBox().width());
    }

    void captionClearOfMark_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        // The Rooms manager's tiles drew their caption under the red mark at the top right.
        QTest::newRow("room") << int(ManagerItemRoom) << QSize(300, 160);
        // Mood tiles of a room's list put their caption at the top left as well.
        QTest::newRow("mood") << int(ManagerItemMood) << QSize(300, 160);
        // A device's caption runs along the bottom, away from the mark.
        QTest::newRow("light") << int(ManagerItemLight) << QSize(192, 192);
    }

    // A deletable tile's long caption ends in an ellipsis short of the delete mark, inside the tile.
    void captionClearOfMark()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        ManagerItem tile(ManagerItemKind(kind), 3, QStringLiteral("Harbour street office tower ").repeated(10),
                         QStringLiteral("room_1"), true, cardColor(), size.width(), size.height());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        auto *mark = tile.findChild<QWidget *>(QStringLiteral("delete"));
        QVERIFY(mark);
        QTRY_VERIFY(mark->isVisible());
        QVERIFY2(!tile.captionRect().intersects(mark->geometry()), qPrintable(tile.shownCaption()));
        QVERIFY(tile.rect().contains(tile.captionRect()));
        QVERIFY(tile.shownCaption().endsWith(QChar(0x2026)));
    }

    void tilePicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<bool>("photoFile");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("room picture, .jpg appended") << 1 << "room_1" << false << true;
        QTest::newRow("room picture named with .jpg") << 1 << "room_1.jpg" << false << true;
        QTest::newRow("imported room picture") << 1 << "photo_Room_1" << true << true;
        QTest::newRow("imported room picture missing") << 1 << "photo_Room_1" << false << false;
        QTest::newRow("3D view") << 2 << "3d_view_01" << false << true;
        QTest::newRow("panel") << 11 << "" << false << true;
        QTest::newRow("light picture missing") << 4 << "no_such_light" << false << false;
        QTest::newRow("kind without picture") << 13 << "room_1" << false << false;
    }

    // The picture of a kind is drawn from its folder, or from the project folder for imported ones.
    void tilePicture()
    {
        QFETCH(int, kind);
        QFETCH(QString, iconName);
        QFETCH(bool, photoFile);
        QFETCH(bool, drawn);
        const QString folder = makeProjectFolder();
        QVERIFY(!folder.isEmpty());
        QFile::remove(folder + QStringLiteral("/photo_Room_1.png"));
        if (photoFile) {
            QImage photo(60, 32, QImage::Format_RGB32);
            photo.fill(Qt::red);
            QVERIFY(photo.save(folder + QStringLiteral("/photo_Room_1.png")));
        }
        ManagerItem tile(ManagerItemKind(kind), 0, QString(), iconName, false, QColor(1, 2, 3), 300, 160);
        const QImage image = rendered(tile);
        QCOMPARE(drawnOver(image, QRect(102, 32, 96, 96), QColor(1, 2, 3)), drawn);
        if (photoFile)
            QCOMPARE(image.pixelColor(150, 80), QColor(Qt::red));
    }
};

QTEST_MAIN(TestMessageRows)
#include "tst_messagerows.moc"
