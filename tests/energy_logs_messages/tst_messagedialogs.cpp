// The alarm and message dialogs: what they show of a logged message, and how
// answering one writes its row, switches the panel back and tells the views.

#include "core/broadcastsocket.h"
#include "energy_logs_messages/alarmdlg.h"
#include "energy_logs_messages/messagedialogsetup.h"
#include "energy_logs_messages/messagedlg.h"
#include "frame/messagebar.h"
#include "frame/messageitem.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/messagelog.h"

#include "tests/support/messagefixture.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectfolder.h"
#include "tests/support/fakebusdevice.h"

#include <QtTest>

namespace {

// Reads the row from the database on every call, so calling it after an answer shows what was
// written and not what a dialog still holds. The result of the read is not checked, so the id has
// to exist.
messageRecord storedRow(int id)
{
    messageRecord record;
    readMessageLog(id, record);
    return record;
}

// Finds a widget by object name and type together. If either does not match, the result is null,
// and most callers use it directly, so a renamed widget stops the test hard.
template <class Widget>
Widget *field(QWidget *dialog, const char *name)
{
    return dialog->findChild<Widget *>(QLatin1String(name));
}

// The mouse event goes straight to the button, so the dialog need not be shown. A failing QVERIFY
// marks the test as failed but leaves only this helper; the caller carries on.
void click(QWidget *dialog, const char *button)
{
    auto *target = field<QtMaterialFlatButton>(dialog, button);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

// On a combo box that is not editable, setCurrentText picks the entry with that text and changes
// nothing if there is none. A misspelt status would therefore leave the old one selected.
void choose(QWidget *dialog, const QString &status, const QString &remark)
{
    field<QtMaterialComboBox>(dialog, "messageStatus")->setCurrentText(status);
    auto *edit = field<QtMaterialLineEdit>(dialog, "messageRemark");
    edit->setText(remark);
}

QString position(QWidget *dialog)
{
    return field<QtMaterialLabel>(dialog, "position")->text();
}

} // namespace

// No packet check needs a network: a tap on the global socket hands the frames to the test. The
// tap and the update connection are made once and stay for all tests, while the rows and the two
// lists are renewed before each.
class TestMessageDialogs : public QObject
{
    Q_OBJECT

private:
    QStringList m_sent;      // "subnet/device content" of every packet
    QStringList m_updated;   // "id:status" of every signalsUpdateMessage

    // All three belong to message 1. Alarm 2 already has status 1 and alarm 3 sits on panel 2, so
    // the tests can tell whether each alarm keeps its own status and reaches its own panel.
    static bool writeAlarms()
    {
        return MessageFixture::run(QStringLiteral(
            "insert into tbl_message_log(id,message_id,message_type,message_status,panel_id,room_id,recv_time,"
            "message_log_remark,deal_time) values(1,1,1,0,1,1,'2024-03-05 14:07:09','',''),"
            "(2,1,1,1,1,1,'2024-03-05 14:07:10','',''),(3,1,1,0,2,2,'2024-03-05 14:07:11','','');"));
    }

    // A queue of the three alarms, shown.
    static void fill(AlarmDlg &dialog)
    {
        // Appending does not move the position, so alarm 1 is the current one afterwards.
        for (int id = 1; id <= 3; ++id)
            dialog.appendMessage(storedRow(id));
    }

private slots:
    void initTestCase()
    {
        g_broadcastSocket.setLocalAddress(1, 254);
        g_broadcastSocket.resetHeader();
        // A failing check returns from the lambda before the packet is noted, so a malformed frame
        // also shows up as a gap in m_sent.
        g_broadcastSocket.setSendTap([this](const QByteArray &frame, const QString &, quint16) {
            const auto packet = parseFakeBusPacket(frame);
            QVERIFY(packet);
            QCOMPARE(packet->opcode, quint16(0xE01C));
            QCOMPARE(quint8(packet->frame.at(16)), quint8(13));
            // toHex writes lower-case digits: the bytes 05 and ff are noted as "05ff".
            m_sent << QStringLiteral("%1/%2 %3")
                          .arg(packet->targetSubnet)
                          .arg(packet->targetDevice)
                          .arg(QString::fromLatin1(packet->content.toHex()));
        });
        // Notes the status carried by the signal, so "1:3" means that alarm 1 was announced with
        // status 3, whatever the database holds.
        connect(&g_broadcastSocket, &BroadcastSocket::signalsUpdateMessage, this, [this](messageRecord record) {
            m_updated << QStringLiteral("%1:%2").arg(record.id).arg(record.message_status);
        });
        MessageBar::setSoundOutput([] { return false; }, nullptr);
    }

    // Reopening the fixture undoes triggers and changed rows of the test before; clearing the
    // lists lets the tests compare them whole.
    void init()
    {
        QVERIFY(MessageFixture::open());
        QVERIFY(writeAlarms());
        m_sent.clear();
        m_updated.clear();
    }

    // The queue's position follows arrivals and Prev/Next; beyond either end only "End!" shows.
    void alarmQueueSteps()
    {
        AlarmDlg dialog;
        QStringList info;
        connect(&dialog, &AlarmDlg::signalsInformation, this, [&](QString text) { info << text; });
        QCOMPARE(position(&dialog), QStringLiteral("0/0"));
        // With an empty queue both directions are already beyond the end, so each click gives one
        // "End!".
        click(&dialog, "prev");
        click(&dialog, "next");
        QCOMPARE(info, (QStringList{"End!", "End!"}));

        // An arrival raises the total but leaves the user on the alarm being read: 1/1, 1/2, 1/3.
        QStringList positions;
        for (int id = 1; id <= 3; ++id) {
            dialog.appendMessage(storedRow(id));
            positions << position(&dialog);
        }
        QCOMPARE(positions, (QStringList{"1/1", "1/2", "1/3"}));
        click(&dialog, "next");
        QCOMPARE(position(&dialog), QStringLiteral("2/3"));
        QCOMPARE(dialog.currentRecord().id, 2);
        // From 2/3 the first click reaches 3/3 and the second goes beyond it, which gives the
        // third "End!".
        click(&dialog, "next");
        click(&dialog, "next");
        QCOMPARE(position(&dialog), QStringLiteral("3/3"));
        // Two clicks lead from 3/3 to 1/3 and the third gives the fourth "End!", hence the size of
        // 4 below.
        click(&dialog, "prev");
        click(&dialog, "prev");
        click(&dialog, "prev");
        QCOMPARE(position(&dialog), QStringLiteral("1/3"));
        QCOMPARE(info.size(), 4);

        // An edit is kept when the user steps away and back.
        choose(&dialog, QStringLiteral("processing"), QStringLiteral("on my way"));
        // The same two widgets show the neighbouring alarm, so the edit has to be taken into the
        // queue before the fields are filled again.
        click(&dialog, "next");
        click(&dialog, "prev");
        QCOMPARE(field<QtMaterialComboBox>(&dialog, "messageStatus")->currentText(), QStringLiteral("processing"));
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "messageRemark")->text(), QStringLiteral("on my way"));

        // After clearing, the count starts anew: the next alarm is 1/1 and not 4/4 or 1/4.
        dialog.clearMessages();
        dialog.appendMessage(storedRow(3));
        QCOMPARE(position(&dialog), QStringLiteral("1/1"));
    }

    // Ok answers every queued alarm in order, also those never stepped to, and hides the dialog.
    void alarmOkAnswersAll()
    {
        AlarmDlg dialog;
        fill(dialog);
        dialog.show();
        // Only alarm 1 is edited. Alarms 2 and 3 are never shown, so they must be answered with
        // the status they were stored with.
        choose(&dialog, QStringLiteral("processed"), QStringLiteral("checked"));
        click(&dialog, "ok");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Alarm 1 is processed and alarm 2 is user cancel, so both send 00 to panel 1 at 1/30.
        // Alarm 3 is still suspend and sends ff to panel 2 at 1/31.
        QCOMPARE(m_sent, (QStringList{"1/30 0500", "1/30 0500", "1/31 05ff"}));
        QCOMPARE(m_updated, (QStringList{"1:3", "2:1", "3:0"}));
        QCOMPARE(MessageFixture::logRows(QStringLiteral("id||' '||message_status||' ['||message_log_remark||']'")),
                 QStringLiteral("1 3 [checked]\n2 1 []\n3 0 []"));
        // The time is that of the click, so only its format can be checked, on the first line,
        // which belongs to alarm 1.
        const QString dealt = MessageFixture::logRows(QStringLiteral("deal_time")).section(QLatin1Char('\n'), 0, 0);
        QVERIFY(QDateTime::fromString(dealt, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }

    // The code is the position of the status in the combo box, counted from 0. Status 3,
    // processed, is covered by alarmOkAnswersAll. Only suspend sends ff; the other statuses send
    // 00.
    void messageOk_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("packet");
        QTest::newRow("suspend switches the panel on") << "suspend" << 0 << "1/30 05ff";
        QTest::newRow("user cancel switches it off") << "user cancel" << 1 << "1/30 0500";
        QTest::newRow("processing") << "processing" << 2 << "1/30 0500";
        QTest::newRow("secured") << "secured" << 4 << "1/30 0500";
    }

    // Ok writes the chosen status, the remark and the handling time, switches the panel and tells the views.
    void messageOk()
    {
        QFETCH(QString, status);
        QFETCH(int, code);
        QFETCH(QString, packet);
        MessageDlg dialog;
        // The order matters: initDlgCtrl fills the widgets from the record, so the record comes
        // first, and the user's choice has to follow or it would be overwritten.
        dialog.record = storedRow(1);
        dialog.initDlgCtrl();
        choose(&dialog, status, QStringLiteral("done"));
        click(&dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The dialog's own record must carry the answer as well, since a caller reads it from
        // there after the dialog has closed.
        QCOMPARE(dialog.record.message_status, code);
        QCOMPARE(messageText(dialog.record.message_log_remark), QStringLiteral("done"));
        QCOMPARE(m_sent, QStringList{packet});
        QCOMPARE(m_updated, QStringList{QStringLiteral("1:%1").arg(code)});
        const messageRecord row = storedRow(1);
        QCOMPARE(row.message_status, code);
        // Compared with the dialog's record and not with the clock, so a second passing between
        // the two steps cannot fail the test.
        QCOMPARE(messageText(row.deal_time), messageText(dialog.record.deal_time));
    }

    // Cancel writes, sends and announces nothing.
    void messageCancel()
    {
        MessageDlg dialog;
        dialog.record = storedRow(1);
        dialog.initDlgCtrl();
        // The fields are changed first, so the checks show that Cancel discards an edit and not
        // merely that nothing was entered.
        choose(&dialog, QStringLiteral("processed"), QStringLiteral("x"));
        click(&dialog, "cancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.record.message_status, 0);
        QVERIFY(m_sent.isEmpty());
        QVERIFY(m_updated.isEmpty());
        QCOMPARE(storedRow(1).message_status, 0);
    }

    // Without its panel or its definition the row is still answered and announced, only no packet goes out.
    void answerWithoutPanel()
    {
        // Two causes in one run: alarms 1 and 2 lose their panel, while alarm 3 keeps panel 2 but
        // points to a definition that does not exist. The rows change before the queue is filled,
        // so the dialog reads them in that state.
        QVERIFY(MessageFixture::run(QStringLiteral("delete from tbl_panel where panel_id = 1;"
                                                   "update tbl_message_log set message_id = 42 where id = 3;")));
        AlarmDlg dialog;
        fill(dialog);
        click(&dialog, "ok");
        QVERIFY(m_sent.isEmpty());
        // Nothing was edited, so the alarms are announced with their stored statuses 0, 1 and 0.
        QCOMPARE(m_updated, (QStringList{"1:0", "2:1", "3:0"}));
    }

    // A row the database refuses is not announced and not sent; the dialog stays open and says so.
    void refusedAnswer()
    {
        // The trigger makes the write of the answer fail. Since no packet and no update may
        // follow, the write has to come before both, and its result decides whether they happen.
        QVERIFY(MessageFixture::run(QStringLiteral(
            "create trigger refuse before update on tbl_message_log begin select raise(abort, 'locked'); end;")));
        MessageDlg message;
        message.record = storedRow(1);
        message.initDlgCtrl();
        message.show();
        QStringList info;
        connect(&message, &MessageDlg::signalsInformation, this, [&](QString text) { info << text; });
        choose(&message, QStringLiteral("processed"), QStringLiteral("x"));
        click(&message, "ok");
        QVERIFY(message.isVisible());
        // The record keeps status 0 although "processed" is selected, so it still agrees with the
        // database and Ok can be tried again.
        QCOMPARE(message.record.message_status, 0);
        QCOMPARE(info.size(), 1);

        // The same refusal through the alarm dialog. The lists were not cleared in between, so the
        // empty checks below hold for both dialogs.
        AlarmDlg alarm;
        fill(alarm);
        alarm.show();
        click(&alarm, "ok");
        QVERIFY(alarm.isVisible());
        QVERIFY(m_sent.isEmpty());
        QVERIFY(m_updated.isEmpty());
        QCOMPARE(storedRow(1).message_status, 0);
    }

    // The fields show the looked-up names; a message without definition only its time and remark.
    void fields()
    {
        QVERIFY(MessageFixture::run(QStringLiteral(
            "update tbl_message_log set message_log_remark = 'seen' where id = 2;"
            "update tbl_message_log set message_id = 42 where id = 3;")));
        MessageDlg dialog;
        auto *status = field<QtMaterialComboBox>(&dialog, "messageStatus");
        // The order of the entries matters and not just their presence, because the index is the
        // stored status code: user cancel is 1 and secured is 4.
        QStringList names;
        for (int i = 0; i < status->count(); ++i)
            names << status->itemText(i);
        QCOMPARE(names, (QStringList{"suspend", "user cancel", "processing", "processed", "secured"}));
        QVERIFY(!status->isEditable());

        // Row 2 has status 1 and now a remark, so both fields differ from what an untouched dialog
        // would show.
        dialog.record = storedRow(2);
        dialog.initDlgCtrl();
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "recvTime")->text(), QStringLiteral("2024-03-05 14:07:10"));
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "roomName")->text(), QStringLiteral("Villa-Ground-Lounge"));
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "panelName")->text(), QStringLiteral("Lounge Panel"));
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "messageName")->text(), QStringLiteral("Fire"));
        QCOMPARE(status->currentText(), QStringLiteral("user cancel"));
        QCOMPARE(field<QtMaterialLineEdit>(&dialog, "messageRemark")->text(), QStringLiteral("seen"));

        // A separate dialog, so an empty room name cannot be confused with a field left from row
        // 2. The row does have room_id 2, yet without a definition the room is not shown.
        MessageDlg orphan;
        orphan.record = storedRow(3);
        orphan.initDlgCtrl();
        QCOMPARE(field<QtMaterialLineEdit>(&orphan, "recvTime")->text(), QStringLiteral("2024-03-05 14:07:11"));
        QCOMPARE(field<QtMaterialLineEdit>(&orphan, "roomName")->text(), QString());
    }

    // Message 1 names the built-in message_11, message 3 the imported photo_Message_3. The last
    // row names a file that is not there and expects an empty picture, not a substitute.
    void picture_data()
    {
        QTest::addColumn<int>("messageId");
        QTest::addColumn<bool>("projectFile");
        QTest::addColumn<QString>("expected");  // "file", "embedded" or "none"
        QTest::newRow("built-in picture") << 1 << false << "embedded";
        QTest::newRow("imported picture from the project folder") << 3 << true << "file";
        QTest::newRow("imported picture missing") << 3 << false << "none";
    }

    // Both dialogs take an imported picture from the project folder and a built-in one from the resources.
    void picture()
    {
        QFETCH(int, messageId);
        QFETCH(bool, projectFile);
        QFETCH(QString, expected);
        const QString folder = makeProjectFolder();
        QVERIFY(!folder.isEmpty());
        const QString file = folder + QStringLiteral("/photo_Message_3.png");
        // The row before may have left its file behind; without this, the "imported picture
        // missing" row would find it.
        QFile::remove(file);
        QImage photo(20, 20, QImage::Format_RGB32);
        photo.fill(Qt::red);
        if (projectFile)
            QVERIFY(photo.save(file));
        // Without a where clause all three logged rows point to the message under test; row 1 is
        // the one read below.
        QVERIFY(MessageFixture::run(QStringLiteral("update tbl_message_log set message_id = %1;").arg(messageId)));

        MessageDlg message;
        message.record = storedRow(1);
        message.initDlgCtrl();
        AlarmDlg alarm;
        alarm.appendMessage(storedRow(1));
        // The casts give the list one common element type, which the compiler cannot deduce from
        // two different dialog pointers.
        for (QDialog *dialog : {static_cast<QDialog *>(&message), static_cast<QDialog *>(&alarm)}) {
            // Returns a copy, which is a null pixmap when the label has no picture, so the "none"
            // case can be checked without a pointer.
            const QPixmap shown = field<QtMaterialLabel>(dialog, "picture")->pixmap(Qt::ReturnByValue);
            if (expected == QLatin1String("none"))
                QVERIFY(shown.isNull());
            else if (expected == QLatin1String("file"))
                QCOMPARE(shown.toImage().pixelColor(10, 10), QColor(Qt::red));
            else
                QCOMPARE(shown.toImage(),
                         QPixmap(QStringLiteral(":/myImages/png/message/message_11.png")).toImage());
        }
    }

    // Wired at start-up: a row opens the message dialog, and an alarm opens the bar's alarm dialog.
    void registeredDialogs()
    {
        // Registration has to come before the row and the bar are used, as it is what connects
        // them with their dialogs.
        registerMessageDialogs();
        MessageItem row(storedRow(1));
        whenModal<MessageDlg>([](MessageDlg *dialog) {
            choose(dialog, QStringLiteral("processed"), QStringLiteral("via row"));
            click(dialog, "ok");
        });
        // Returns only after the modal dialog has been answered, so the answer is arranged
        // beforehand and the row's record can be checked right after it.
        row.slotsPressed();
        QCOMPARE(row.record().message_status, 3);
        QCOMPARE(m_updated, QStringList{QStringLiteral("1:3")});

        MessageBar bar;
        auto *alarm = qobject_cast<AlarmDlg *>(bar.alarmDialog());
        QVERIFY(alarm);
        // Only the log id and the type are set. That the dialog then shows record 3 means it took
        // the alarm from the log by that id.
        universalSwitchMessage msg;
        msg.log_id = 3;
        msg.message_type = 1;
        // Nothing is arranged to answer a dialog here: the alarm dialog has to open without
        // blocking, or the emit would not return.
        emit g_broadcastSocket.signalsAppendMessage(msg);
        QVERIFY(alarm->isVisible());
        QCOMPARE(position(alarm), QStringLiteral("1/1"));
        QCOMPARE(alarm->currentRecord().id, 3);
    }
};

// The widgets need the application object that QTEST_MAIN creates; the .moc include below brings
// in the meta-object code for the class declared in this .cpp.
QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
