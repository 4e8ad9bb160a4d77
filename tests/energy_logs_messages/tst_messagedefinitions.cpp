// The message manager and the definition form: what Save stores, refuses and
// asks, that a changed switch number drops the logs only with the update, that
// a tile's deletion asks first and then goes all together, and when an
// imported picture becomes the message's.

#include "frame/tilegrid.h"
#include "core/broadcastsocket.h"
#include "energy_logs_messages/pagesettingmessagemanager.h"
#include "energy_logs_messages/pagesettingmessagemanagermessageinformation.h"
#include "frame/iconstyledlg.h"
#include "frame/manageritem.h"
#include "frame/tilegridlayout.h"
#include "frame/zelmessagebox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"

#include "tests/support/filedialoganswer.h"
#include "tests/support/messagefixture.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectfolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two logged messages of definition 2 (switch 6), one of definition 1.
const char kLogRows[] =
    "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,message_log_remark,"
    "recv_time,deal_time) values(1,1,1,0,1,1,'','2024-03-01 00:00:00',''),(2,2,0,0,1,1,'','2024-03-02 00:00:00',''),"
    "(3,2,0,0,1,1,'','2024-03-03 00:00:00','');";

// Flattens the table into one string, so a whole database state is compared in a single QCOMPARE.
// Ordering by message_id keeps the text independent of insertion order. In SQLite, || yields NULL
// as soon as one operand is NULL, so a definition with an unset column would not read as text
// here.
QString definitionRows()
{
    return sqliteRead(MessageFixture::path(),
                      QStringLiteral("select message_id||' '||message_type||' '||message_remark||' '||icon_name||' '||"
                                     "universal_switch_no from tbl_message order by message_id"))
        .replace(QLatin1Char('\n'), QStringLiteral("; "));
}

// A small one-colour picture; its first pixel tells which file is stored.
QImage colouredPicture(Qt::GlobalColor colour)
{
    // A QImage made from a size starts with uninitialised pixels, so the fill is what makes pixel
    // (0, 0) reliable.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Log ids on one line: "1 2 3" while nothing is deleted, "1" once the two messages of definition 2
// are gone.
QString logIds()
{
    return MessageFixture::logRows(QStringLiteral("id")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The definitions expected from a newly opened fixture, each as id, type, remark, icon name and
// switch number. Tests compare against it to prove that nothing changed, so it has to follow the
// rows MessageFixture inserts.
const QString kStored = QStringLiteral("1 1 Fire message_11 5; 2 0 Clean room message_03 6; 3 0 Towels photo_Message_3 7");

} // namespace

// Qt Test runs init and cleanup around every data row, so each row gets a newly opened database
// and new spies. The pages under test report through the global g_broadcastSocket; the tests
// therefore watch that object and not the page.
class TestMessageDefinitions : public QObject
{
    Q_OBJECT

private:
    // Argument 0 of signalsInformation is the text shown to the user.
    QSignalSpy *m_information = nullptr;
    // Argument 0 of signalsPageIdChanged is the page to go to. An empty spy means the form stayed
    // open.
    QSignalSpy *m_navigation = nullptr;
    QSignalSpy *m_removal = nullptr;

private slots:
    void init()
    {
        // The fixture must be open before rows can be added. kLogRows refers to definitions 1 and
        // 2, which the fixture supplies.
        QVERIFY(MessageFixture::open());
        QVERIFY(MessageFixture::run(QLatin1String(kLogRows)));
        // The spies are created after the database is prepared and anew for every data row, so
        // counts start at zero and can be compared exactly.
        m_information = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        m_navigation = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        m_removal = new QSignalSpy(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage);
    }

    // Deleting a spy also ends its connection to the global socket, which outlives the test
    // functions. Without that, spies would pile up with every data row.
    void cleanup()
    {
        delete m_information;
        delete m_navigation;
        delete m_removal;
    }

    // The fixture holds messages 1 to 3, so id 4 stands for a new message and the others for an
    // existing one. Every row types the name "Door", hence its appearance wherever a save is
    // expected to succeed.
    void save_data()
    {
        QTest::addColumn<int>("messageId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");     // -1 no question expected, 0 Cancel, 1 Ok
        QTest::addColumn<bool>("refuseUpdate");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QString>("logs");
        QTest::addColumn<bool>("navigated");
        const QString complete = QStringLiteral("Please input the complete content!");
        const QString used = QStringLiteral("The universal switch no has been used,please input new value!");
        QTest::newRow("new, 300 clamps to 255")
            << 4 << "300" << -1 << false << "" << kStored + "; 4 0 Door message_01 255" << "1 2 3" << true;
        // Empty and zero are both refused as incomplete, before anything is written: the
        // definitions, the logs and the page stay as they were.
        QTest::newRow("new, empty") << 4 << "" << -1 << false << complete << kStored << "1 2 3" << false;
        QTest::newRow("new, zero") << 4 << "0" << -1 << false << complete << kStored << "1 2 3" << false;
        // The minus sign is refused as typed: it would reach the panel as another switch.
        QTest::newRow("new, -3 types as 3")
            << 4 << "-3" << -1 << false << "" << kStored + "; 4 0 Door message_01 3" << "1 2 3" << true;
        // Number 5 belongs to message 1 and, in the next row, 7 belongs to message 3. A number in
        // use is refused for a new message and for an existing one alike, without a question.
        QTest::newRow("new, a used number") << 4 << "5" << -1 << false << used << kStored << "1 2 3" << false;
        QTest::newRow("existing, another's number") << 2 << "7" << -1 << false << used << kStored << "1 2 3" << false;
        // Message 2 already has switch 6. Its own number must not count as used, and since it does
        // not change, the logs stay and only the name becomes "Door".
        QTest::newRow("existing, same number: no question")
            << 2 << "6" << -1 << false << ""
            << "1 1 Fire message_11 5; 2 0 Door message_03 6; 3 0 Towels photo_Message_3 7" << "1 2 3" << true;
        // Going from 6 to 8 raises the question. Cancel leaves even the changed name unsaved and
        // keeps the user on the form.
        QTest::newRow("existing, changed, Cancel") << 2 << "8" << 0 << false << "" << kStored << "1 2 3" << false;
        // After Ok, logs 2 and 3 go because they belong to definition 2; log 1 belongs to
        // definition 1 and must survive.
        QTest::newRow("existing, changed, Ok")
            << 2 << "8" << 1 << false << ""
            << "1 1 Fire message_11 5; 2 0 Door message_03 8; 3 0 Towels photo_Message_3 7" << "1" << true;
        // A failed update keeps the logs and the user on the form, and says so.
        QTest::newRow("existing, changed, update fails")
            << 2 << "8" << 1 << true << "The message could not be saved; nothing was changed" << kStored << "1 2 3"
            << false;
    }

    // Drives the form as a user would: enter the page for a message, type name and number, press
    // Save, answer the question if one is expected. Then it checks the notice, both tables, the
    // navigation and the removal signal against the data row.
    void save()
    {
        QFETCH(int, messageId);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, refuseUpdate);
        QFETCH(QString, information);
        QFETCH(QString, definitions);
        QFETCH(QString, logs);
        QFETCH(bool, navigated);
        // The trigger makes the UPDATE of the definition fail. In SQLite, raise(abort) undoes just
        // the failing statement and leaves an open transaction open, so keeping the logs is up to
        // the page's own handling of the failure.
        if (refuseUpdate) {
            QVERIFY(MessageFixture::run(QStringLiteral(
                "create trigger refuse before update on tbl_message begin select raise(abort,'no'); end;")));
        }
        PageSettingMessageManagerMessageInformation page(QStringLiteral("Message Information"),
                                                         QStringLiteral("Message Information"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page learns which message to edit from this signal, so it has to exist before the
        // signal is emitted. The id travels as text.
        emit g_broadcastSocket.signalsPageEnter(QString::number(messageId));
        QCOMPARE(page.isExisting(), messageId != 4);
        auto *name = page.findChild<QtMaterialLineEdit *>(QStringLiteral("name"));
        auto *switchNo = page.findChild<QtMaterialLineEdit *>(QStringLiteral("switchNo"));
        name->setText(QStringLiteral("Door"));
        // Clearing comes first because typed keys add to what is in the field: 8 typed after 6
        // would read 68. The number is then typed key by key, since setText would bypass the
        // filtering of single keys that the "-3" row relies on.
        switchNo->clear();
        QTest::keyClicks(switchNo, typed);

        bool asked = false;
        // The answer has to be arranged before the click, because a modal box keeps the click from
        // returning until it is closed. With -1 nothing is arranged, as no box should appear.
        if (answer >= 0) {
            whenModal<ZELMessageBox>([&asked, answer](ZELMessageBox *box) {
                asked = true;
                answer ? box->accept() : box->reject();
            });
        }
        // Drops notices from entering the page, so the text compared below can come only from
        // Save.
        m_information->clear();
        // findChild without a name returns the first flat button it meets, which here is Save.
        // Another flat button placed before it would be clicked instead.
        page.findChild<QtMaterialFlatButton *>()->click();
        QCOMPARE(asked, answer >= 0);
        // An empty spy is read as an empty text, so the rows that expect no notice need no
        // separate branch.
        QCOMPARE(m_information->isEmpty() ? QString() : m_information->last().at(0).toString(), information);
        QCOMPARE(definitionRows(), definitions);
        QCOMPARE(logIds(), logs);
        QCOMPARE(!m_navigation->isEmpty(), navigated);
        if (navigated)
            QCOMPARE(m_navigation->last().at(0).toString(), QStringLiteral("Message Manager"));
        // Views drop the messages only when they are really gone.
        QCOMPARE(m_removal->count(), logs == QLatin1String("1") ? 1 : 0);
        // The count above allows zero signals, and last() on an empty spy is not valid, hence the
        // guard.
        if (!m_removal->isEmpty())
            QCOMPARE(m_removal->last(), (QList<QVariant>{2, 3}));
    }

    // Id 0 marks the add tile, expected at the end of each list. The next id is a text, because
    // that is how the navigation signal carries it.
    void addTile_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("tiles");
        QTest::addColumn<QString>("next");
        // An empty project shows only the add tile, which opens message 1.
        QTest::newRow("empty") << "delete from tbl_message;" << QList<int>{0} << "1";
        // The gap below the largest id is taken first.
        QTest::newRow("1, 2, 4") << "delete from tbl_message where message_id = 3;"
                                    "insert into tbl_message(message_id,universal_switch_no) values(4,9);"
                                 << QList<int>{1, 2, 4, 0} << "3";
    }

    // Tiles by message id, then the add tile, which opens the form on the smallest free id.
    void addTile()
    {
        QFETCH(QString, sql);
        QFETCH(QList<int>, tiles);
        QFETCH(QString, next);
        QVERIFY(MessageFixture::run(sql));
        PageSettingMessageManager page(QStringLiteral("Message Manager"), QStringLiteral("Message Manager"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Built by a direct call, after the SQL has changed the table, so the tiles reflect the
        // rows of this test.
        page.buildMessageTiles();
        // findChildren returns children in the order they were added to their parent, so comparing
        // the lists checks the sequence of the tiles as well as their ids.
        QList<int> ids;
        ManagerItem *add = nullptr;
        for (ManagerItem *tile : page.findChildren<ManagerItem *>()) {
            ids << tile->id();
            if (tile->kind() == ManagerItemAdd)
                add = tile;
        }
        QCOMPARE(ids, tiles);
        // Emitting the tile's own signal takes the place of a press on it. For ids 1, 2 and 4 the
        // form must then open on 3, not on 5.
        emit add->signalsEdit(ManagerItemAdd, 0);
        // Only the first three arguments are compared; whatever else the signal carries is left
        // open.
        QCOMPARE(m_navigation->last().mid(0, 3), (QList<QVariant>{"Message Information", "Message Information", next}));
    }

    // A negative value means tiles beyond the full row. With 5 columns, 1 gives 4 tiles, 0 gives 5
    // and -1 gives 6.
    void fullRow_data()
    {
        QTest::addColumn<int>("missing"); // tiles short of one full row, add tile included
        QTest::addColumn<bool>("firstColumn");
        QTest::newRow("one short") << 1 << false;
        QTest::newRow("exactly one row") << 0 << true;
        QTest::newRow("one into the second row") << -1 << false;
    }

    // Tiles that exactly fill one row stretch column 0, the column of the next free cell;
    // otherwise the column after the last tile of a single row, or the one after the last column.
    void fullRow()
    {
        QFETCH(int, missing);
        QFETCH(bool, firstColumn);
        PageSettingMessageManager page(QStringLiteral("Message Manager"), QStringLiteral("Message Manager"));
        // The number of columns is read back from the grid later and not assumed, so the test does
        // not depend on how wide a tile is.
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.buildMessageTiles();
        // The layout is reached through the parent of a tile, so one build is needed before the
        // number of definitions can be chosen.
        auto *grid = dynamic_cast<TileGridLayout *>(page.findChild<ManagerItem *>()->parentWidget()->layout());
        QVERIFY(grid);
        // Waits with the event loop running until the grid has settled on its columns. With a
        // single column, the "one short" row would call for 1 - 1 - 1 = -1 definitions.
        QTRY_VERIFY(grid->columns() > 1);
        const int columns = grid->columns();
        // One place is taken by the add tile. With 5 columns, "exactly one row" needs 5 - 1 - 0 =
        // 4 definitions.
        const int definitions = columns - 1 - missing;
        QString sql = QStringLiteral("delete from tbl_message;");
        // arg replaces every %1, so the switch number equals the id and no number is used twice.
        for (int id = 1; id <= definitions; ++id)
            sql += QStringLiteral("insert into tbl_message(message_id,universal_switch_no) values(%1,%1);").arg(id);
        QVERIFY(MessageFixture::run(sql));
        page.buildMessageTiles();
        const int tiles = definitions + 1;
        // This is the second build on the same page; tiles of the first one must not be counted.
        QCOMPARE(liveTiles<ManagerItem>(&page).size(), tiles);
        // Division rounded up. With 5 columns, 5 tiles give 9 / 5 = 1 row and 6 tiles give 10 / 5
        // = 2.
        const int rows = (tiles + columns - 1) / columns;
        // Columns count from 0. With 5 columns, 4 tiles stretch column 4, just after the last
        // tile; 5 tiles stretch column 0; 6 tiles stretch column 5, just past the last one.
        const int stretched = firstColumn ? 0 : (rows == 1 ? tiles : columns);
        // The other columns must be at 0 too: a stretch left from the first build would take a
        // share of the free width.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(grid->columnStretch(c), c == stretched ? 1 : 0);
        // Rows also count from 0, so index rows is the first one below the tiles; its stretch
        // takes up the free height.
        QCOMPARE(grid->rowStretch(rows), 1);
    }

    // "ok" is the answer given to the question, "refuse" makes the database reject the deletion of
    // the logs. Cancel and a refused Ok must leave the same state and differ only in the notice.
    void deleteTile_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QString>("logs");
        QTest::addColumn<bool>("pictureKept");
        QTest::addColumn<QString>("information");
        QTest::newRow("Cancel") << false << false << kStored << "1 2 3" << true << "";
        QTest::newRow("Ok") << true << false << "1 1 Fire message_11 5; 3 0 Towels photo_Message_3 7" << "1" << false
                            << "";
        // The logs cannot go: the row stays with them and the picture, no view is told, the user is.
        QTest::newRow("Ok, the logs cannot go")
            << true << true << kStored << "1 2 3" << true << "The message could not be deleted; nothing was changed";
    }

    // Deleting asks first; Ok drops the row, its logs and its picture together and tells the views.
    void deleteTile()
    {
        QFETCH(bool, ok);
        QFETCH(bool, refuse);
        QFETCH(QString, definitions);
        QFETCH(QString, logs);
        QFETCH(bool, pictureKept);
        QFETCH(QString, information);
        const QString folder = makeProjectFolder();
        QVERIFY(!folder.isEmpty());
        // Definition 2 names the icon message_03, yet a photo_Message_2 file is laid down. Ok is
        // expected to remove it, so the file has to be found by the message id and not by the
        // row's icon name.
        const QString picture = folder + QStringLiteral("/photo_Message_2.png");
        QVERIFY(colouredPicture(Qt::red).save(picture));
        // Only deleting logs of message 2 fails. The definition's own DELETE would succeed, so the
        // row survives only if both deletions are treated as one.
        if (refuse) {
            QVERIFY(MessageFixture::run(QStringLiteral(
                "create trigger refuse before delete on tbl_message_log when old.message_id = 2 "
                "begin select raise(abort,'no'); end;")));
        }
        PageSettingMessageManager page(QStringLiteral("Message Manager"), QStringLiteral("Message Manager"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.buildMessageTiles();
        ManagerItem *tile = nullptr;
        for (ManagerItem *each : page.findChildren<ManagerItem *>()) {
            if (each->id() == 2)
                tile = each;
        }
        QVERIFY(tile);
        bool asked = false;
        // Arranged before the signal, since the question blocks until it is answered.
        whenModal<ZELMessageBox>([&asked, ok](ZELMessageBox *box) {
            asked = true;
            ok ? box->accept() : box->reject();
        });
        // The checks follow at once with no event loop in between, so the deletion has to be
        // finished when the emit returns.
        emit tile->signalsDelete(ManagerItemMessage, 2);
        QVERIFY(asked);
        QCOMPARE(definitionRows(), definitions);
        QCOMPARE(logIds(), logs);
        QCOMPARE(QFileInfo::exists(picture), pictureKept);
        QCOMPARE(m_removal->count(), ok && !refuse ? 1 : 0);
        if (!m_removal->isEmpty())
            QCOMPARE(m_removal->last(), (QList<QVariant>{2, 3}));
        QCOMPARE(m_information->isEmpty() ? QString() : m_information->last().at(0).toString(), information);
        // Cancel and the refused deletion leave the file in place. It would otherwise show up in
        // draftNotMoved, which lists photo_Message_* files, if that test is given the same folder.
        QFile::remove(picture);
    }

    // A file that is no picture keeps the tile's picture and says so; a picture shows at
    // once but becomes the message's only at Save, so leaving by Back keeps the old file.
    void pictureFile()
    {
        const QString folder = makeProjectFolder();
        QVERIFY(!folder.isEmpty());
        // The name matches the icon name of definition 3, so this is the picture the message owns
        // at the start.
        const QString stored = folder + QStringLiteral("/photo_Message_3.png");
        QVERIFY(colouredPicture(Qt::red).save(stored));
        QTemporaryDir files;
        // The name ends in .png but the content is text, so a check of the extension alone would
        // let it through.
        const QString notAPicture = files.filePath(QStringLiteral("notes.png"));
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
        text.close();
        // Blue against the red stored file shows which picture is in place. It is a BMP while the
        // stored file is a PNG, so the import also has to cope with another format.
        const QString blue = files.filePath(QStringLiteral("blue.bmp"));
        QVERIFY(colouredPicture(Qt::blue).save(blue));

        PageSettingMessageManagerMessageInformation page(QStringLiteral("Message Information"),
                                                         QStringLiteral("Message Information"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("3"));
        auto *tile = page.findChild<ManagerItem *>();
        // Two dialogs follow each other: the icon style choice, where style 1 leads on to the file
        // dialog, and then the file dialog itself. Both answers must be ready before the signal is
        // emitted.
        const auto choose = [tile](const QString &file) {
            whenModal<IconStyleDlg>([](IconStyleDlg *style) {
                style->iconStyle = 1;
                style->accept();
            });
            answerFileDialog(file);
            emit tile->signalsIconEdit(tile->iconName());
        };
        // Loads the file from disk on every call, so it tells what is stored and not what the tile
        // shows.
        const auto storedColour = [&stored] { return QImage(stored).pixelColor(0, 0); };

        choose(notAPicture);
        QCOMPARE(tile->iconName(), QStringLiteral("photo_Message_3"));
        QCOMPARE(m_information->last().at(0).toString(),
                 QStringLiteral("The picture cannot be read; the message keeps its picture"));
        QCOMPARE(storedColour(), QColor(Qt::red));

        // The tile now goes by the name of a draft, while the stored file is still red: choosing
        // and storing are separate steps.
        choose(blue);
        QVERIFY(tile->iconName() != QStringLiteral("photo_Message_3"));
        QCOMPARE(storedColour(), QColor(Qt::red));
        // Back, then the form again: the old picture, and no draft left behind.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("3"));
        QCOMPARE(tile->iconName(), QStringLiteral("photo_Message_3"));
        QCOMPARE(storedColour(), QColor(Qt::red));
        // The pattern also matches other files whose names start with photo_Message_3, so a
        // leftover under such a name would add a second entry.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("photo_Message_3*")}, QDir::Files),
                 QStringList{QStringLiteral("photo_Message_3.png")});

        // Entering the page again dropped the first choice, so the picture has to be chosen once
        // more before Save.
        choose(blue);
        page.findChild<QtMaterialFlatButton *>()->click();
        QCOMPARE(m_navigation->last().at(0).toString(), QStringLiteral("Message Manager"));
        QCOMPARE(storedColour(), QColor(Qt::blue));
        // The row must still name photo_Message_3. The draft's temporary name may show in the tile
        // but must not reach the table.
        QCOMPARE(definitionRows(), kStored);
        QFile::remove(stored);
    }

    // Message 3 already owns an imported picture, which a failed Save could lose. Message 2 uses
    // message_03, so there a failed Save could leave the row with a new icon name and no file
    // behind it.
    void draftNotMoved_data()
    {
        QTest::addColumn<int>("messageId");
        // The fault: the old file was deleted before the new one was in place.
        QTest::newRow("over the message's own picture file") << 3;
        // The row must not come to name a file that was never stored.
        QTest::newRow("over a built-in picture") << 2;
    }
    // A draft that cannot be moved into place at Save saves nothing: the row,
    // the old picture file and the form stay, and the message says so.
    void draftNotMoved()
    {
        QFETCH(int, messageId);
        const QString folder = makeProjectFolder();
        QVERIFY(!folder.isEmpty());
        const QString stored = folder + QStringLiteral("/photo_Message_3.png");
        // The red file of message 3 is laid down in both rows; when message 2 is edited, it shows
        // that another message's picture is not touched.
        QVERIFY(colouredPicture(Qt::red).save(stored));
        QTemporaryDir files;
        const QString blue = files.filePath(QStringLiteral("blue.bmp"));
        QVERIFY(colouredPicture(Qt::blue).save(blue));

        PageSettingMessageManagerMessageInformation page(QStringLiteral("Message Information"),
                                                         QStringLiteral("Message Information"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        emit g_broadcastSocket.signalsPageEnter(QString::number(messageId));
        auto *tile = page.findChild<ManagerItem *>();
        whenModal<IconStyleDlg>([](IconStyleDlg *style) {
            style->iconStyle = 1;
            style->accept();
        });
        answerFileDialog(blue);
        emit tile->signalsIconEdit(tile->iconName());
        // The draft lies in the project folder under the icon name the tile shows, which is how
        // the test can find it.
        const QString draft = folder + QLatin1Char('/') + tile->iconName() + QStringLiteral(".png");
        // With the draft gone, Save has nothing to move into place. The QVERIFY also proves that
        // the draft was there.
        QVERIFY(QFile::remove(draft));
        // Choosing the picture may have produced notices; from here on the spy counts what Save
        // reports.
        m_information->clear();
        page.findChild<QtMaterialFlatButton *>()->click();

        QCOMPARE(m_information->size(), 1);
        QCOMPARE(m_information->last().at(0).toString(),
                 QStringLiteral("The picture cannot be stored; nothing was saved, please choose the picture again"));
        QCOMPARE(m_navigation->size(), 0);
        QCOMPARE(definitionRows(), kStored);
        QCOMPARE(QImage(stored).pixelColor(0, 0), QColor(Qt::red));
        // For message 2 a photo_Message_2.png would appear here as a second entry, so the check
        // covers both rows.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("photo_Message_*")}, QDir::Files),
                 QStringList{QStringLiteral("photo_Message_3.png")});
        QFile::remove(stored);
    }
};

// QTEST_MAIN supplies main with the application object that widgets need. The .moc file has to be
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMessageDefinitions)
#include "tst_messagedefinitions.moc"
