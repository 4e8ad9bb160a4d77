// The driver's answers are what an end-to-end test believes: "ok" to a click must
// mean the user could have made that click.

#include "app/testdriver.h"

#include <QComboBox>
#include <QIntValidator>
#include <QStandardItemModel>
#include <QMouseEvent>
#include <QCompleter>
#include <QDialog>
#include <QAbstractItemView>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <unistd.h>

// Writes down every mouse event it takes: "press 10,5 buttons 1", or with `timed` set, its
// time since the first event instead: "press 49,14 at 0".
class MouseLog : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    QStringList events;
    bool timed = false;

protected:
    void mousePressEvent(QMouseEvent *e) override { note(QStringLiteral("press"), e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { note(QStringLiteral("double"), e); }
    void mouseMoveEvent(QMouseEvent *e) override { note(QStringLiteral("move"), e); }
    void mouseReleaseEvent(QMouseEvent *e) override { note(QStringLiteral("release"), e); }

private:
    ulong m_first = 0;
    void note(const QString &what, QMouseEvent *e)
    {
        if (events.isEmpty())
            m_first = e->timestamp();
        const QString when = timed ? QStringLiteral("at %1").arg(e->timestamp() - m_first)
                                   : QStringLiteral("buttons %1").arg(int(e->buttons()));
        events << QStringLiteral("%1 %2,%3 %4").arg(what).arg(e->x()).arg(e->y()).arg(when);
    }
};

// A tile whose press opens a modal dialog, under which its page builds its tiles
// anew: it is gone when the press returns.
class GoneUnderItsDialog : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override { runDialog(); }
    void keyPressEvent(QKeyEvent *) override { runDialog(); }

private:
    void runDialog()
    {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            deleteLater();
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        });
        dialog.exec();
    }
};

class TestTestDriver : public QObject
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;
    QScrollArea *m_area = nullptr;
    QList<QPushButton *> m_buttons;
    QStringList m_pressed;

private slots:
    // A window with a short scroll area over a tall column of buttons, and a button that
    // lies outside the window's edge.
    void init()
    {
        m_window = new QWidget;
        m_window->resize(300, 200);
        m_area = new QScrollArea(m_window);
        m_area->setGeometry(0, 0, 300, 150);
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        m_buttons.clear();
        m_pressed.clear();
        for (int i = 0; i < 30; ++i) {
            auto *button = new QPushButton(QStringLiteral("button %1").arg(i));
            button->setFixedHeight(40);
            layout->addWidget(button);
            m_buttons << button;
        }
        m_area->setWidget(column);
        auto *outside = new QPushButton(QStringLiteral("outside"), m_window);
        outside->setGeometry(400, 10, 80, 30);
        m_buttons << outside;
        for (QPushButton *button : qAsConst(m_buttons))
            connect(button, &QPushButton::clicked, this, [this, button] { m_pressed << button->text(); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void clickAnswers_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("in view") << QByteArray("QWidget/QPushButton:1")
                                 << QByteArray("ok") << QStringList{QStringLiteral("button 1")};
        QTest::newRow("scrolled away") << QByteArray("QWidget/QPushButton:25")
                                       << QByteArray("error the widget is out of view") << QStringList();
        QTest::newRow("beyond the window's edge") << QByteArray("QWidget/QPushButton:30")
                                                  << QByteArray("error the widget is out of view") << QStringList();
    }

    // A widget nobody can see answers an error, not an "ok" for a click that never happened.
    void clickAnswers()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, pressed);
        QCOMPARE(TestDriver::run("find " + path).left(2), QByteArray("ok"));
        QCOMPARE(TestDriver::run("click " + path), answer);
        QCOMPARE(m_pressed, pressed);
    }

    // A test reaches a widget below the fold the way a user does: it turns the wheel, then clicks.
    void scrollThenClick()
    {
        const QByteArray path("QWidget/QPushButton:25");
        QCOMPARE(TestDriver::run("scroll " + path), QByteArray("ok"));
        QVERIFY(m_area->verticalScrollBar()->value() > 0);
        QCOMPARE(TestDriver::run("click " + path), QByteArray("ok"));
        QCOMPARE(m_pressed, QStringList{QStringLiteral("button 25")});

        // And back up again.
        const QByteArray top("QWidget/QPushButton:0");
        QCOMPARE(TestDriver::run("click " + top), QByteArray("error the widget is out of view"));
        QCOMPARE(TestDriver::run("scroll " + top), QByteArray("ok"));
        QCOMPARE(TestDriver::run("click " + top), QByteArray("ok"));
        QCOMPARE(m_pressed, (QStringList{QStringLiteral("button 25"), QStringLiteral("button 0")}));

        // No scroll area brings a widget beyond the window's edge into view.
        QCOMPARE(TestDriver::run("scroll QWidget/QPushButton:30"),
                 QByteArray("error the widget cannot be scrolled into view"));
    }

    // Typing goes through the keyboard path: a field's validator and signals see each key,
    // spaces survive, and a field the user could not type into answers an error.
    void typeIntoFields()
    {
        auto *name = new QLineEdit(m_window);
        name->setGeometry(0, 160, 100, 30);
        auto *digits = new QLineEdit(m_window);
        digits->setGeometry(110, 160, 80, 30);
        digits->setValidator(new QIntValidator(0, 9999, digits));
        auto *locked = new QLineEdit(m_window);
        locked->setGeometry(200, 160, 80, 30);
        locked->setEnabled(false);
        for (QLineEdit *field : {name, digits, locked})
            field->show();
        int edits = 0;
        connect(digits, &QLineEdit::textEdited, this, [&edits] { ++edits; });

        QCOMPARE(TestDriver::run("type QWidget/QLineEdit:0 Living room"), QByteArray("ok"));
        QCOMPARE(name->text(), QStringLiteral("Living room"));
        QCOMPARE(TestDriver::run("type QWidget/QLineEdit:1 80x53"), QByteArray("ok"));
        QCOMPARE(digits->text(), QStringLiteral("8053"));
        QCOMPARE(edits, 4);
        QCOMPARE(TestDriver::run("type QWidget/QLineEdit:2 1"), QByteArray("error the widget is disabled"));
        QCOMPARE(TestDriver::run("type QWidget/QLineEdit:0"), QByteArray("error type needs a path and a text"));
    }

    // A named key: what the field leaves goes on to the dialog, so Return presses its default
    // button even while a completer's popup is open over the field.
    void pressAKey()
    {
        QDialog dialog(m_window);
        auto *field = new QLineEdit(&dialog);
        field->setGeometry(10, 10, 150, 30);
        auto *completer = new QCompleter(QStringList{QStringLiteral("garden.png"), QStringLiteral("garage.png")}, field);
        field->setCompleter(completer);
        auto *ok = new QPushButton(QStringLiteral("Open"), &dialog);
        ok->setGeometry(10, 50, 80, 30);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(TestDriver::run("key QDialog/QLineEdit Nokey"), QByteArray("error no such key"));
        QCOMPARE(TestDriver::run("key QDialog/QLineEdit"), QByteArray("error key needs a path and a key name"));
        QCOMPARE(TestDriver::run("type QDialog/QLineEdit ga"), QByteArray("ok"));
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(TestDriver::run("key QDialog/QLineEdit Return"), QByteArray("ok"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A press whose dialog let the widget go: the release must not be sent to where it
    // was (the sanitizer build catches the freed widget it used to reach).
    void pressDeletesTheWidget_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("click") << QByteArray("click QWidget/GoneUnderItsDialog");
        QTest::newRow("key") << QByteArray("key QWidget/GoneUnderItsDialog Space");
    }

    void pressDeletesTheWidget()
    {
        QFETCH(QByteArray, command);
        QPointer<GoneUnderItsDialog> tile = new GoneUnderItsDialog(m_window);
        tile->setGeometry(0, 160, 100, 30);
        tile->setFocusPolicy(Qt::StrongFocus);
        tile->show();
        QCOMPARE(TestDriver::run(command), QByteArray("ok"));
        QVERIFY(tile.isNull());
    }

    // A drag as the mouse makes it: the press goes to the widget under the point, moves and
    // the release follow it there even beyond its edge, with the button held until released.
    void pressMoveRelease()
    {
        auto *pad = new MouseLog(m_window);
        pad->setGeometry(0, 160, 100, 30);
        auto *knob = new MouseLog(pad);
        knob->setGeometry(10, 0, 20, 20);
        pad->show();

        QCOMPARE(TestDriver::run("press QWidget/MouseLog 15 5"), QByteArray("ok"));
        QCOMPARE(TestDriver::run("move QWidget/MouseLog 60 5"), QByteArray("ok"));
        QCOMPARE(TestDriver::run("release QWidget/MouseLog 140 5"), QByteArray("ok"));
        QCOMPARE(knob->events, QStringList({QStringLiteral("press 5,5 buttons 1"), QStringLiteral("move 50,5 buttons 1"),
                                            QStringLiteral("release 130,5 buttons 0")}));
        QVERIFY(pad->events.isEmpty());

        // Without a press the move goes to the widget under the point.
        QCOMPARE(TestDriver::run("move QWidget/MouseLog 60 5"), QByteArray("ok"));
        QCOMPARE(pad->events, QStringList(QStringLiteral("move 60,5 buttons 1")));
        QCOMPARE(TestDriver::run("press QWidget/MouseLog 5"), QByteArray("error press needs a path, x and y"));
        QCOMPARE(TestDriver::run("press QWidget/Nothing 1 1"), QByteArray("missing"));
    }
    void doubleTap_data()
    {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("events");
        // Two taps at the widget's middle, the second <ms> later by the events' clock: a double click.
        QTest::newRow("at one point") << QByteArray("120") << QByteArray("ok")
                                      << QStringList{"press 49,14 at 0", "release 49,14 at 40", "double 49,14 at 120",
                                                     "release 49,14 at 160"};
        // A finger's second tap lands off the first: there, and no double click past the system's distance.
        QTest::newRow("second off the first") << QByteArray("200 8 -4") << QByteArray("ok")
                                              << QStringList{"press 49,14 at 0", "release 49,14 at 40",
                                                             "press 57,10 at 200", "release 57,10 at 240"};
        // An offset needs both of its numbers, each a whole one.
        QTest::newRow("offset of one number") << QByteArray("120 8") << QByteArray("error double-tap needs a path and a whole number")
                                              << QStringList();
        QTest::newRow("offset not a number") << QByteArray("120 8 up")
                                             << QByteArray("error double-tap needs a path, a whole number and two more")
                                             << QStringList();
        // Time runs forward only.
        QTest::newRow("negative gap") << QByteArray("-5") << QByteArray("error the gap cannot be negative") << QStringList();
    }

    // The driver's double tap is what a finger does on the screen: both taps through the window
    // system, by the events' own timestamps, the second where the test puts it.
    void doubleTap()
    {
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, events);
        auto *pad = new MouseLog(m_window);
        pad->timed = true;
        pad->setGeometry(0, 160, 100, 30);
        pad->show();
        QCOMPARE(TestDriver::run("double-tap QWidget/MouseLog " + arguments), answer);
        QCOMPARE(pad->events, events);
    }

    // Text reads what the widget shows, whatever kind it is; a widget without text says so.
    void readText()
    {
        auto *label = new QLabel(QStringLiteral("Home project"), m_window);
        label->move(0, 160);
        label->show();
        QCOMPARE(TestDriver::run("text QScrollArea/QPushButton:1"), QByteArray("ok button 1"));
        QCOMPARE(TestDriver::run("text QLabel"), QByteArray("ok Home project"));
        QCOMPARE(TestDriver::run("text QScrollArea"), QByteArray("error the widget shows no text"));
        QCOMPARE(TestDriver::run("text QLabel:5"), QByteArray("missing"));
    }

    // A screenshot waits for "drawn": an animation that ends by itself holds it back until
    // it has ended; one that loops for ever (a spinner, a focus pulse) would hold it for ever.
    void drawnWaitsForEndingAnimations()
    {
        auto *slide = new QPropertyAnimation(m_buttons.first(), "pos", m_window);
        slide->setStartValue(QPoint(0, 0));
        slide->setEndValue(QPoint(0, 40));
        slide->setDuration(200);
        auto *pulse = new QSequentialAnimationGroup(m_buttons.at(1));
        auto *glow = new QPropertyAnimation(m_buttons.at(1), "pos", pulse);
        glow->setStartValue(QPoint(0, 40));
        glow->setEndValue(QPoint(0, 42));
        glow->setDuration(100);
        pulse->setLoopCount(-1);
        pulse->start();
        QCOMPARE(TestDriver::run("drawn"), QByteArray("ok"));
        slide->start();
        QCOMPARE(TestDriver::run("drawn"), QByteArray("busy 1 animations"));
        QTRY_COMPARE(TestDriver::run("drawn"), QByteArray("ok"));
        QCOMPARE(slide->state(), QAbstractAnimation::Stopped);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
    }

    // A pick walks the keyboard's way, so the list's signals see each step; a list the user
    // could not work, an entry it lacks or one the keys cannot reach answers an error.
    void pickAnEntry()
    {
        auto *list = new QComboBox(m_window);
        list->setGeometry(0, 160, 150, 30);
        list->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Go To Level"),
                        QStringLiteral("Locked"), QStringLiteral("Last")});
        qobject_cast<QStandardItemModel *>(list->model())->item(3)->setEnabled(false);
        auto *locked = new QComboBox(m_window);
        locked->setGeometry(160, 160, 100, 30);
        locked->addItem(QStringLiteral("Only"));
        locked->setEnabled(false);
        list->show();
        locked->show();
        QList<int> activated;
        connect(list, QOverload<int>::of(&QComboBox::activated), this, [&activated](int i) { activated << i; });

        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0 Go To Level"), QByteArray("ok"));
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(activated, QList<int>({1, 2}));
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0 Off"), QByteArray("ok"));
        QCOMPARE(activated, QList<int>({1, 2, 1, 0}));
        // The keys step over a disabled entry; picking it must not loop or claim success.
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0 Last"), QByteArray("ok"));
        QCOMPARE(list->currentIndex(), 4);
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0 Locked"), QByteArray("error the entry cannot be reached"));
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0 Dim Up"), QByteArray("error no such entry"));
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:1 Only"), QByteArray("error the widget is disabled"));
        QCOMPARE(TestDriver::run("pick QWidget/QPushButton:0 Off"), QByteArray("error the widget is no combo box"));
        QCOMPARE(TestDriver::run("pick QWidget/QComboBox:0"), QByteArray("error pick needs a path and an entry"));
    }

    // A stall ends once the test's next line is there and leaves that line unread: the
    // driver must still answer the command that follows a stall.
    void stallLeavesTheNextLine()
    {
        int input[2];
        QCOMPARE(::pipe(input), 0);
        const int savedInput = ::dup(STDIN_FILENO);
        QVERIFY(savedInput >= 0);
        QCOMPARE(::write(input[1], "drawn\n", 6), ssize_t(6));
        QVERIFY(::dup2(input[0], STDIN_FILENO) >= 0);
        const QByteArray answer = TestDriver::run("stall");
        char left[16];
        const ssize_t got = ::read(STDIN_FILENO, left, sizeof left);
        ::dup2(savedInput, STDIN_FILENO);
        for (const int fd : {savedInput, input[0], input[1]})
            ::close(fd);
        QCOMPARE(answer, QByteArray("ok"));
        QCOMPARE(QByteArray(left, int(qMax<ssize_t>(got, 0))), QByteArray("drawn\n"));
    }
};

QTEST_MAIN(TestTestDriver)
#include "tst_testdriver.moc"
