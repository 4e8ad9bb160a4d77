// The parameter rows of custom mood commands: which row each type and choice
// shows, and that a form read into a command shows the same form again.

#include "core/diycommandcodec.h"
#include "core/diyrowplan.h"

#include <QtTest>

using namespace DiyRows;
using namespace DiyCodec;

namespace {

// A row as the test writes it: "e:N" entry, "l:V" list value, "2:0|1" two
// entries, "s:N" slider, "t:m:s" time, "f:text" fixed, "-" hidden.
Input inputOf(const QString &code)
{
    // Only the member named by the prefix is set and the others keep their defaults. The codes
    // "f:" and "-" match no branch and return a default Input.
    Input in;
    // Drops the two-character prefix. For a time such as "t:2:5" the rest still holds a colon and
    // is passed on whole.
    const QString v = code.mid(2);
    if (code.startsWith(QLatin1String("e:")))
        in.entry = v;
    else if (code.startsWith(QLatin1String("l:")))
        in.listValue = v.toInt();
    else if (code.startsWith(QLatin1String("2:")))
        in.second = v == QLatin1String("1");
    else if (code.startsWith(QLatin1String("s:")))
        in.slider = v.toInt();
    else if (code.startsWith(QLatin1String("t:")))
        in.time = v;
    return in;
}

// The reverse of inputOf. The plan's kind decides which member of Shown is written, so a value
// that show() puts in the wrong member does not appear in the code.
QString codeOf(const RowPlan &p, const Shown &s)
{
    switch (p.kind) {
    case Kind::Entry:
        return QStringLiteral("e:") + s.entry;
    case Kind::List:
        return QStringLiteral("l:%1").arg(s.value);
    case Kind::TwoEntry:
        return QStringLiteral("2:%1").arg(s.second ? 1 : 0);
    case Kind::Slider:
        return QStringLiteral("s:%1").arg(s.slider);
    case Kind::Time:
        return QStringLiteral("t:") + s.time;
    case Kind::Fixed:
        return QStringLiteral("f:") + s.entry;
    case Kind::Hidden:
        break;
    }
    // Reached for Hidden rows, which have no value to print.
    return QStringLiteral("-");
}

// Gives the four parameter bytes in order as decimal text, so one comparison covers the whole
// command and a failure prints all of them.
QString bytesOf(const MoodCommand &c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(c.prm1).arg(c.prm2).arg(c.prm3).arg(c.prm4);
}

} // namespace

// Drives the row plans the way an editor form would. plan() picks the widget for a row from the
// type and the current choices, store() writes the widget's input into the command, and show()
// reads the command back for display. The helpers above turn inputs and results into short codes,
// so a whole form fits in one table row.
class TestDiyRowPlan : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a type, the choices that shape its form, the four row codes, the expected
    // bytes and the form shown afterwards. The function column is what plan() receives, not the
    // stored byte: function 37 goes with the list value 45.
    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("choice2");
        QTest::addColumn<int>("choice3");
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QStringList>("shownAgain");
        // An empty list stands for "shown exactly as entered"; roundTrip then compares with the
        // form itself.
        const QStringList same;
        // The time row fills two bytes, so row 3 writes both prm3 and prm4 (2:05 is 125 seconds,
        // bytes 0 and 125) and row 4 has to be hidden.
        QTest::newRow("lighting 2:05") << int(SingleChannelLighting) << 0 << 0 << 0
                                       << QStringList{"e:3", "s:80", "t:2:5", "-"} << "3 80 0 125" << same;
        QTest::newRow("lighting 59:59") << int(SingleChannelLighting) << 0 << 0 << 0
                                        << QStringList{"e:1", "s:100", "t:59:59", "-"} << "1 100 14 15" << same;
        // Row numbers and byte numbers can differ. The address 1000 takes prm1 and prm2 as 3 and
        // 232, so the second row writes prm3.
        QTest::newRow("coil 1000 on") << int(ModbusCoil) << 0 << 0 << 0 << QStringList{"e:1000", "2:1", "-", "-"}
                                      << "3 232 1 0" << same;
        // Both entries are two bytes wide: 5 becomes 0 5 and 65535 becomes 255 255, which uses up
        // all four parameters.
        QTest::newRow("register 5 = 65535") << int(ModbusRegister) << 0 << 0 << 0
                                            << QStringList{"e:5", "e:65535", "-", "-"} << "0 5 255 255" << same;
        // The list's "On" row has the value 255; a two-entry list stores 1.
        QTest::newRow("universal on") << int(UniversalSwitch) << 0 << 0 << 0
                                      << QStringList{"e:4", "l:255", "e:30", "-"} << "4 255 30 0" << same;
        QTest::newRow("panel ac power on") << int(PanelControl) << 3 << 0 << 0
                                           << QStringList{"l:3", "2:1", "-", "-"} << "3 1 0 0" << same;
        // Whatever the disabled field holds, a broadcast goes to 255.
        QTest::newRow("broadcast scene") << int(BroadcastScene) << 0 << 0 << 0
                                         << QStringList{"f:7", "e:2", "-", "-"} << "255 2 0 0"
                                         << QStringList{"f:All Areas", "e:2", "-", "-"};
        QTest::newRow("broadcast channel") << int(BroadcastChannel) << 0 << 0 << 0
                                           << QStringList{"f:", "s:40", "t:0:10", "-"} << "255 40 0 10"
                                           << QStringList{"f:All Channels", "s:40", "t:0:10", "-"};
        // The third choice shapes the fourth row: here it is a list, while in the next case, with
        // function 38 and choice 2, it is an entry.
        QTest::newRow("panel ac x 24 degrees") << int(PanelControl) << 37 << 0 << 1
                                               << QStringList{"l:45", "e:2", "l:4", "l:24"} << "45 2 4 24" << same;
        QTest::newRow("panel fh x rise") << int(PanelControl) << 38 << 0 << 2
                                         << QStringList{"l:46", "e:1", "l:9", "e:3"} << "46 1 9 3" << same;
        // The second row is a list here, so the on/off pair moves to row 3 and is stored in prm3.
        QTest::newRow("panel heat 1 power on") << int(PanelControl) << 34 << 0 << 0
                                               << QStringList{"l:34", "l:20", "2:1", "-"} << "34 20 1 0" << same;
        QTest::newRow("panel lock button valid") << int(PanelControl) << 15 << 0 << 0
                                                 << QStringList{"l:15", "e:6", "2:1", "-"} << "15 6 1 0" << same;
        // The list values are not the choice numbers: choice 6 goes with the value 13 in the third
        // row, and choice 11 below with 24.
        QTest::newRow("volume zone2 100%") << int(AudioPlayer) << 4 << 0 << 6
                                           << QStringList{"l:5", "l:1", "l:13", "l:0"} << "5 1 13 0" << same;
        QTest::newRow("volume zone3 mute off") << int(AudioPlayer) << 4 << 0 << 11
                                               << QStringList{"l:5", "l:1", "l:24", "l:1"} << "5 1 24 1" << same;
        QTest::newRow("treble raise") << int(AudioPlayer) << 4 << 1 << 0
                                      << QStringList{"l:5", "l:2", "l:2", "-"} << "5 2 2 0" << same;
        // The song number is a word over prm3 and prm4: 999 = 3 * 256 + 231.
        QTest::newRow("song 999") << int(AudioPlayer) << 5 << 0 << 0 << QStringList{"l:6", "e:1", "e:999", "-"}
                                  << "6 1 3 231" << same;
        // The second choice decides whether a number follows: with 2 the third row is an entry,
        // with 1 in the next case it is hidden and prm3 stays 0.
        QTest::newRow("specify play list") << int(AudioPlayer) << 2 << 2 << 0
                                           << QStringList{"l:3", "l:3", "e:12", "-"} << "3 3 12 0" << same;
        QTest::newRow("next play list has no number") << int(AudioPlayer) << 2 << 1 << 0
                                                      << QStringList{"l:3", "l:2", "-", "-"} << "3 2 0 0" << same;
        QTest::newRow("panel invalid") << int(PanelControl) << 0 << 0 << 0 << QStringList{"l:0", "-", "-", "-"}
                                       << "0 0 0 0" << same;
        // The second choice has to agree with the "2:1" in the form, since plan() reads the choice
        // and store() reads the input. With 1 the third row is a level entry.
        QTest::newRow("upb scene go to level") << int(UpbScene) << 0 << 1 << 0
                                               << QStringList{"e:9", "2:1", "e:80", "e:15"} << "9 1 80 15" << same;
        // With choice 0 the third row is a pair, and its second entry is stored as 1.
        QTest::newRow("upb scene activate") << int(UpbScene) << 0 << 0 << 0
                                            << QStringList{"e:9", "2:0", "2:1", "e:2"} << "9 0 1 2" << same;
        QTest::newRow("zigbee") << int(ZigbeeChannel) << 0 << 0 << 0 << QStringList{"e:1", "e:2", "e:3", "e:4"}
                                << "1 2 3 4" << same;
        QTest::newRow("security module") << int(SecurityModule) << 0 << 0 << 0
                                         << QStringList{"e:2", "l:6", "-", "-"} << "2 6 0 0" << same;
        // The first row is a list for this type, unlike the entry used by the security module and
        // the curtain.
        QTest::newRow("sms") << int(SmsControl) << 0 << 0 << 0 << QStringList{"l:1", "e:24", "-", "-"}
                             << "1 24 0 0" << same;
        QTest::newRow("curtain") << int(CurtainSwitch) << 0 << 0 << 0 << QStringList{"e:99", "l:2", "-", "-"}
                                 << "99 2 0 0" << same;
        // Dim Up and Dim Down have no rows at all.
        QTest::newRow("dim up") << int(DimUp) << 0 << 0 << 0 << QStringList{"-", "-", "-", "-"} << "0 0 0 0" << same;
    }
    // Makes two passes over the same rows: the first fills one command from the form, the second
    // displays that command. The choices stay fixed throughout and are not derived from the stored
    // bytes.
    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(int, function);
        QFETCH(int, choice2);
        QFETCH(int, choice3);
        QFETCH(QStringList, form);
        QFETCH(QString, bytes);
        QFETCH(QStringList, shownAgain);
        const Choices choices{function, choice2, choice3};
        // Shared by all four rows, so a row that overwrites a byte belonging to an earlier one
        // spoils the result.
        MoodCommand command;
        QStringList kinds;
        for (int row = 1; row <= 4; ++row) {
            const RowPlan p = plan(row, type, choices);
            // A default Shown is enough here, because the first letter of the code depends only on
            // the kind.
            kinds << codeOf(p, Shown()).left(1);
            store(p, inputOf(form.at(row - 1)), command);
        }
        QStringList expectedKinds;
        for (const QString &code : form)
            expectedKinds << code.left(1);
        // Kinds are compared before bytes, so a wrong widget is reported as such and not as a
        // puzzling byte difference.
        QCOMPARE(kinds, expectedKinds);
        QCOMPARE(bytesOf(command), bytes);
        QStringList shown;
        for (int row = 1; row <= 4; ++row) {
            // Planned afresh, so what is displayed depends only on the type, the choices and the
            // command.
            const RowPlan p = plan(row, type, choices);
            shown << codeOf(p, show(p, command));
        }
        QCOMPARE(shown, shownAgain.isEmpty() ? form : shownAgain);
    }

    // The second row of Panel Control's Invalid function hides its title too;
    // the third and fourth rows show a title only with a widget.
    void titles()
    {
        QVERIFY(!plan(2, PanelControl, {0, 0, 0}).titleVisible);
        QVERIFY(plan(2, PanelControl, {3, 0, 0}).titleVisible);
        // Row 2 keeps its title for an invalid type, while row 3 of that type has none.
        QVERIFY(plan(2, InvalidSwitch, {}).titleVisible);
        QVERIFY(!plan(3, InvalidSwitch, {}).titleVisible);
        QVERIFY(plan(3, SingleChannelLighting, {}).titleVisible);
    }

    // Switching UPB Scene from "Go To Level" to "Scene" turns the level entry into a list.
    void upbSceneThirdRowFollowsTheSecond()
    {
        // The braces hold function, second choice and third choice. Only the second one differs
        // between the two plans.
        const RowPlan level = plan(3, UpbScene, {0, 1, 0});
        QCOMPARE(int(level.kind), int(Kind::Entry));
        QCOMPARE(level.caption, QStringLiteral("(Level)"));
        const RowPlan scene = plan(3, UpbScene, {0, 0, 0});
        QCOMPARE(int(scene.kind), int(Kind::TwoEntry));
        QCOMPARE(scene.first, QStringLiteral("Deactivate"));
        QCOMPARE(scene.second, QStringLiteral("Activate"));
    }

    // A new type shows the command's stored numbers: area 3 of a Scene
    // Switch becomes switch 3 of a Curtain Switch.
    void typeChangeKeepsStoredNumbers()
    {
        // The command records no type here; the type is passed to plan() alone, so changing it
        // leaves prm1 untouched.
        MoodCommand c;
        c.prm1 = 3;
        const RowPlan p = plan(1, CurtainSwitch, {});
        QCOMPARE(p.caption, QStringLiteral("(Switch NO.)"));
        QCOMPARE(show(p, c).entry, QStringLiteral("3"));
    }

    // A hidden row writes nothing, so bytes it does not show stay as they are.
    void hiddenRowsLeaveBytes()
    {
        MoodCommand c;
        c.prm3 = 77;
        c.prm4 = 88;
        // The input carries a real value, so a store that ignored the Hidden kind could overwrite
        // 77 or 88.
        store(plan(3, SceneSwitch, {}), inputOf(QStringLiteral("e:1")), c);
        store(plan(4, SceneSwitch, {}), inputOf(QStringLiteral("e:1")), c);
        // The two leading zeros are the defaults of a new MoodCommand, which the byte columns of
        // roundTrip rely on as well.
        QCOMPARE(bytesOf(c), QStringLiteral("0 0 77 88"));
    }
};

// Runs without an application object, so plan(), store() and show() must not depend on one.
QTEST_APPLESS_MAIN(TestDiyRowPlan)
#include "tst_diyrowplan.moc"
