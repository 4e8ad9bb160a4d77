// The AC schedule dialog, input to bytes: its field limits, the free number
// of a new entry, the record each button makes; and the AC schedule tile that
// shows an entry and hands an accepted edit on.

#include "core/schedulecommands.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "tests/support/modaldialog.h"
#include "tiles/lighting_climate/acscheduledlg.h"
#include "tiles/lighting_climate/scheduleacitem.h"

#include <QtTest>

namespace {

// Packs a record by byte position: byte 3 is the entry number, bytes 7 and 8 the minutes since
// midnight with the high byte first, byte 9 the day mask, byte 10 the switch state and byte 11 the
// temperature. 540 minutes, for example, become 0x02 and 0x1C. The fixed 1 and 30 in bytes 0 and 1
// let a test see whether the dialog keeps them: they come back as 01 1e in the update record.
schedule entry(int number, int minutes, int days, int on, int temperature)
{
    schedule s;
    s[0] = 1;
    s[1] = 30;
    s[2] = 0;
    s[3] = quint8(number);
    // Byte 4 tells a save from a deletion: the add and update records expect 0x80 here, the delete
    // record 0xFF.
    s[4] = 0x80;
    s[5] = 1;
    s[6] = 1;
    s[7] = quint8(minutes >> 8);
    s[8] = quint8(minutes);
    s[9] = quint8(days);
    s[10] = quint8(on);
    s[11] = quint8(temperature);
    return s;
}

// Prints 14 bytes as lower-case pairs parted by single spaces. The expected records in
// buttons_data have to be typed in exactly this form, as the comparison is on text.
QString hex(const schedule &s)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(s.data), 14).toHex(' '));
}

// Entries alike but for the number in byte 3, so that a test of free numbers or of the limit turns
// on the numbers and the length of the list.
QList<schedule> withNumbers(const QList<int> &numbers)
{
    QList<schedule> list;
    for (int n : numbers)
        list << entry(n, 0, 1, 0, 0);
    return list;
}

} // namespace

// Each test builds its own dialog or tile, so no state passes between them. The public fields of
// the dialog (isEdit, currentSchedule, maxCount and so on) are set before initDlgCtrl(), which
// fills the controls from them.
class TestACScheduleDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant, so the type has to be registered before
        // tileEdits reads a schedule back out of the spy.
        qRegisterMetaType<schedule>();
    }

    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Caps apply upward only; a minus sign never gets into a field.
        QTest::newRow("hour 24") << "hour" << "24" << "23";
        QTest::newRow("hour 23") << "hour" << "23" << "23";
        QTest::newRow("minute 75") << "minute" << "75" << "59";
        QTest::newRow("temperature 300") << "temperature" << "300" << "255";
        QTest::newRow("temperature -5") << "temperature" << "-5" << "5";
        QTest::newRow("hour -5") << "hour" << "-5" << "5";
    }

    // Goes through real key events, because the caps and the dropped minus sign are about typing;
    // setText() takes another path, which negativeFieldCountsAsZero covers.
    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ACScheduleDlg dialog;
        dialog.initDlgCtrl();
        // Any name other than "hour" and "minute" falls through to the temperature field, so a
        // misspelt name in the table would test that one.
        QtMaterialLineEdit *edit = field == "hour" ? dialog.hourEdit()
                                   : field == "minute" ? dialog.minuteEdit()
                                                       : dialog.temperatureEdit();
        // Without this the keys would be added to whatever initDlgCtrl() put into the field.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    // An emptied field that is left reads "0".
    void emptiedField()
    {
        ACScheduleDlg dialog;
        dialog.initDlgCtrl();
        dialog.minuteEdit()->setFocus();
        dialog.minuteEdit()->clear();
        // Emitted by hand, so the test does not depend on the window system really moving the
        // focus.
        emit dialog.minuteEdit()->editingFinished();
        QCOMPARE(dialog.minuteEdit()->text(), QStringLiteral("0"));
    }

    // Edit mode shows the entry: 0x02 0x1C is 9:00, Fahrenheit, the days of the mask.
    void editModeShowsTheEntry()
    {
        ACScheduleDlg dialog;
        dialog.isEdit = true;
        dialog.temperatureUnit = 1;
        // Mask 0x41 has bits 0 and 6 set, which are Sunday and Saturday.
        dialog.currentSchedule = entry(3, 540, 0x41, 1, 77);
        dialog.initDlgCtrl();
        QCOMPARE(dialog.hourEdit()->text(), QStringLiteral("9"));
        QCOMPARE(dialog.minuteEdit()->text(), QStringLiteral("0"));
        QCOMPARE(dialog.temperatureEdit()->text(), QStringLiteral("77"));
        QCOMPARE(dialog.unitLabel()->text(), QStringLiteral("\u00B0F"));
        QStringList checked;
        // The boxes are read in the dialog's own order, in which SAT comes before SUN although its
        // bit is the higher one.
        for (QtMaterialCheckBox *box : dialog.dayBoxes()) {
            if (box->isChecked())
                checked << box->text();
        }
        QCOMPARE(checked, (QStringList{"SAT", "SUN"}));
        // isVisibleTo() asks whether the button would show along with the dialog, so the answer
        // does not hang on the dialog being on screen.
        QVERIFY(!dialog.addButton()->isVisibleTo(&dialog));
        QVERIFY(dialog.updateButton()->isVisibleTo(&dialog));
    }

    void freeNumber_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("free");
        QTest::newRow("empty") << QList<int>{} << 4 << 0;
        // The gap is used first: 1 is free between 0 and 2, so the answer is not 3.
        QTest::newRow("0 and 2 of 4") << QList<int>{0, 2} << 4 << 1;
        QTest::newRow("full") << QList<int>{0, 1} << 2 << -1;
        // Numbers at or above the maximum leave no room below it.
        QTest::newRow("stray high numbers") << QList<int>{5, 6} << 2 << -1;
    }

    void freeNumber()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, maxCount);
        QFETCH(int, free);
        ACScheduleDlg dialog;
        // The search needs just the list and the maximum, so initDlgCtrl() is not called here.
        dialog.scheduleList = withNumbers(numbers);
        dialog.maxCount = maxCount;
        QCOMPARE(dialog.nextFreeScheduleNo(), free);
    }

    // A row has either a message, when the click is refused, or a record, when it is accepted. In
    // the add record 05 9f is 23 * 60 + 59 = 1439, 41 is Sunday plus Saturday, 1a is 26, and the
    // number 01 is the gap between 0 and 2.
    void buttons_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("record");
        const QList<int> none;
        // The days are checked before the count.
        QTest::newRow("add, no day, full") << false << "add" << QList<int>{0, 1} << 2 << QStringList{}
                                           << "Please select day of week!" << "";
        QTest::newRow("add, full") << false << "add" << QList<int>{0, 1} << 2 << QStringList{"MON"}
                                   << "Can not be more than 2 schedules" << "";
        // 23:59, temperature 26, on, Sunday and Saturday; the address stays 0 for the page to fill.
        QTest::newRow("add") << false << "add" << QList<int>{0, 2} << 4 << QStringList{"SUN", "SAT"} << ""
                             << "00 00 00 01 80 01 01 05 9f 41 01 1a 00 00";
        QTest::newRow("update without days") << true << "update" << none << 64 << QStringList{}
                                             << "Please select day of week!" << "";
        // The entry held MON and TUE; only TUE stays checked.
        QTest::newRow("update") << true << "update" << none << 64 << QStringList{"TUE"} << ""
                                << "01 1e 00 05 80 01 01 05 9f 04 00 1a 00 00";
        // Deleting asks for no days. The record still takes time and temperature from the fields,
        // and its day byte is 00 because no box is checked.
        QTest::newRow("delete without days") << true << "delete" << none << 64 << QStringList{} << ""
                                             << "01 1e 00 05 ff 01 01 05 9f 00 00 1a 00 00";
    }

    void buttons()
    {
        QFETCH(bool, edit);
        QFETCH(QString, button);
        QFETCH(QList<int>, numbers);
        QFETCH(int, maxCount);
        QFETCH(QStringList, days);
        QFETCH(QString, message);
        QFETCH(QString, record);
        ACScheduleDlg dialog;
        dialog.isEdit = edit;
        dialog.maxCount = maxCount;
        dialog.scheduleList = withNumbers(numbers);
        // Differs from what is entered below in time, days and temperature, so a value left over
        // from the old entry would show in the record.
        dialog.currentSchedule = entry(5, 60, 0x06, 0, 20);
        dialog.initDlgCtrl();
        for (QtMaterialCheckBox *box : dialog.dayBoxes())
            box->setChecked(days.contains(box->text()));
        dialog.hourEdit()->setText(QStringLiteral("23"));
        dialog.minuteEdit()->setText(QStringLiteral("59"));
        dialog.temperatureEdit()->setText(QStringLiteral("26"));
        // A new entry is switched on by this click, giving 01 in byte 10; the edited entry is not
        // clicked and keeps its 00.
        if (!edit)
            QTest::mouseClick(dialog.onOffPicture(), Qt::LeftButton);
        QSignalSpy said(&dialog, &ACScheduleDlg::signalsInformation);
        QtMaterialFlatButton *target = button == "add" ? dialog.addButton()
                                       : button == "update" ? dialog.updateButton()
                                                            : dialog.deleteButton();
        target->click();
        if (!message.isEmpty()) {
            QCOMPARE(said.count(), 1);
            QCOMPARE(said.at(0).at(0).toString(), message);
            // A refusal must leave the dialog open so that the user can correct the input.
            QVERIFY(dialog.isVisible());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(hex(dialog.currentSchedule), record);
    }

    // Text set into a field without the keyboard cannot bring a negative time into the record.
    void negativeFieldCountsAsZero()
    {
        ACScheduleDlg dialog;
        dialog.isEdit = true;
        // Day bit 0 is set because an update without days would be refused before any record is
        // made.
        dialog.currentSchedule = entry(0, 60, 1, 1, 20);
        dialog.initDlgCtrl();
        // Minute stays 0 from the entry at 1:00. Unchecked, -5 hours would be -300 minutes, which
        // reads as 65236 in two unsigned bytes, and -3 degrees would be 253 in one.
        dialog.hourEdit()->setText(QStringLiteral("-5"));
        dialog.temperatureEdit()->setText(QStringLiteral("-3"));
        dialog.updateButton()->click();
        QCOMPARE(scheduleMinutes(dialog.currentSchedule), 0);
        QCOMPARE(int(dialog.currentSchedule[11]), 0);
    }

    void tileShows_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("midnight, no days, off, Celsius")
            << 0 << 0 << 0 << 26 << 0
            << QStringList{"26\u00B0C", "00:00", "Repeat:", ":/myImages/png/icon_checkbox_off.png"};
        // The switch byte is 2 here: a value other than 1 also shows the "on" picture.
        QTest::newRow("23:59, every day, on, Fahrenheit")
            << 1439 << 0x7F << 2 << 77 << 1
            << QStringList{"77\u00B0F", "23:59", "Repeat:Sun;Mon;Tues;Wed;Thur;Fri;Sat;",
                           ":/myImages/png/icon_checkbox_on.png"};
    }

    void tileShows()
    {
        QFETCH(int, minutes);
        QFETCH(int, days);
        QFETCH(int, on);
        QFETCH(int, temperature);
        QFETCH(int, unit);
        QFETCH(QStringList, shown);
        ScheduleACItem tile(entry(0, minutes, days, on, temperature), unit);
        QCOMPARE((QStringList{tile.temperatureText(), tile.timeText(), tile.repeatText(), tile.onOffPicture()}),
                 shown);
    }

    // An accepted edit is shown and handed on; a closed dialog changes nothing.
    void tileEdits()
    {
        ScheduleACItem tile(entry(4, 540, 0x02, 1, 22), 0);
        tile.resize(400, 220);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QSignalSpy edited(&tile, &ScheduleACItem::signalsACScheduleEdit);

        // Set up before the click, since the checks right after the click count on the dialog
        // having been opened and answered by then.
        whenModal<ACScheduleDlg>([](ACScheduleDlg *dialog) { dialog->reject(); });
        QTest::mouseClick(&tile, Qt::LeftButton);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(tile.timeText(), QStringLiteral("09:00"));

        whenModal<ACScheduleDlg>([](ACScheduleDlg *dialog) {
            dialog->hourEdit()->setText(QStringLiteral("10"));
            dialog->updateButton()->click();
        });
        QTest::mouseClick(&tile, Qt::LeftButton);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(tile.timeText(), QStringLiteral("10:00"));
        const schedule sent = edited.at(0).at(0).value<schedule>();
        // The edit keeps the entry's number, and with only the hour changed 9:00 becomes 10 * 60 =
        // 600 minutes.
        QCOMPARE(int(sent[3]), 4);
        QCOMPARE(scheduleMinutes(sent), 600);
    }
};

QTEST_MAIN(TestACScheduleDlg)
#include "tst_acscheduledlg.moc"
