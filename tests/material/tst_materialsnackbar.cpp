#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbar_p.h"
#include "material/qtmaterialsnackbarstatemachine.h"
#include "material/qtmaterialstyle.h"
#include "materialtest.h"
#include "tests/support/timerbounds.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QState>
#include <QtTest>

namespace {

// A snackbar whose private part the tests read: what it laid out and how often.
struct OpenSnackbar : QtMaterialSnackbar
{
    const QtMaterialSnackbarPrivate& d() const { return *m_d; }
};

// The refusal an archive of 10,000 folders with names of 255 control characters
// once gave, each shown as its code: 20.8 million characters in one text.
QString floodOfReasons()
{
    QString name;
    for (int i = 0; i < 255; ++i)
        name += QStringLiteral("[U+%1]").arg(1 + i % 31, 4, 16, QLatin1Char('0')).toUpper();
    const QString reason = name + QStringLiteral(": its name cannot be a project name");
    QStringList reasons;
    for (int i = 0; i < 10000; ++i)
        reasons << reason;
    return QStringLiteral("Not imported: ") + reasons.join(QStringLiteral("; "));
}

// A parent window with a snackbar given to it afterwards, as the pages do.
struct Fixture
{
    QWidget window;
    OpenSnackbar* snackbar;

    Fixture()
    {
        window.resize(600, 400);
        snackbar = new OpenSnackbar;
        snackbar->setParent(&window);
        window.show();
        ready = QTest::qWaitForWindowExposed(&window);
    }

    bool ready = false;

    QtMaterialSnackbarStateMachine* machine() const { return snackbar->stateMachine(); }
    bool inState(QAbstractState* state) const { return machine()->configuration().contains(state); }

    // Runs the current message through: slide in, stay, slide out.
    QString showNext()
    {
        QCoreApplication::processEvents();
        if (!inState(machine()->shownState()))
            return QString();
        const QString shown = snackbar->messages().value(0);
        finishAnimations(machine());
        if (!QTest::qWaitFor([this]() { return inState(machine()->hidingState()); }, 2000))
            return QString();
        finishAnimations(machine());
        QCoreApplication::processEvents();
        return shown;
    }

    // Rows of column x where the box is painted.
    QPair<int, int> boxRows(int x)
    {
        const QImage image = renderWidget(snackbar);
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).alpha() > 200) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return {first, last};
    }
};

} // namespace

class TestMaterialSnackbar : public QObject
{
    Q_OBJECT

private slots:
    // Defaults, and a snackbar that covers its parent without taking its clicks.
    void setUp()
    {
        Fixture f;
        QCOMPARE(f.snackbar->geometry(), f.window.rect());
        QVERIFY(f.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(f.snackbar->autoHideDuration(), 500);
        QCOMPARE(f.snackbar->boxWidth(), 300);
        QCOMPARE(f.snackbar->backgroundOpacity(), 0.9);
        QVERIFY(f.snackbar->centeredMode());
        QVERIFY(!f.snackbar->clickToDismissMode());
        QCOMPARE(f.snackbar->backgroundColor(), QColor("#212121"));
        QCOMPARE(f.snackbar->textColor(), QColor(Qt::white));
        QVERIFY(sameFont(f.snackbar->font(), QtMaterialStyle::instance().themeFont(8)));
        QVERIFY(f.inState(f.machine()->hiddenState()));
        QCOMPARE(f.machine()->offset(), 1.0);
    }

    // Messages are shown one after another in the order they came, and the bar ends hidden.
    void queueOrder()
    {
        Fixture f;
        f.snackbar->setAutoHideDuration(10);
        f.snackbar->addMessage(QStringLiteral("one"));
        f.snackbar->addMessage(QStringLiteral("two"));
        f.snackbar->addMessage(QStringLiteral("three"));
        QStringList shown;
        for (int i = 0; i < 3; ++i)
            shown << f.showNext();
        QCOMPARE(shown, QStringList({"one", "two", "three"}));
        QVERIFY(f.snackbar->messages().isEmpty());
        QVERIFY(f.inState(f.machine()->hiddenState()));
        QCOMPARE(f.machine()->offset(), 1.0);
    }

    // A message added as the snackbar is built, before its machine runs, is shown all the same.
    void messageWhenBuilt()
    {
        QWidget window;
        auto* snackbar = new QtMaterialSnackbar;
        snackbar->setParent(&window);
        snackbar->addMessage(QStringLiteral("saved"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(snackbar->stateMachine()->configuration().contains(snackbar->stateMachine()->shownState()));
    }

    // The slide takes 300 ms out-cubic; the message stays for the auto-hide duration after it.
    void timing()
    {
        // Whether the stay's timer runs once the slide has ended, and when the hiding began: a loaded
        // machine may end the stay late, or before a look after the slide, never early.
        bool stayTimed = false;
        QElapsedTimer clock;
        qint64 hiding = -1;
        Fixture f;
        connect(f.machine()->shownState(), &QState::propertiesAssigned, this,
                [&]() { stayTimed = f.machine()->isTimerActive(); });
        connect(f.machine()->hidingState(), &QState::entered, this, [&]() { hiding = clock.nsecsElapsed(); });
        clock.start();
        f.snackbar->addMessage(QStringLiteral("saved"));
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->shownState()));
        const QList<QAbstractAnimation*> animations = f.machine()->defaultAnimations();
        QCOMPARE(animations.size(), 1);
        auto* slide = qobject_cast<QPropertyAnimation*>(animations.first());
        QCOMPARE(slide->duration(), 300);
        QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutCubic);
        QVERIFY(!f.machine()->isTimerActive());
        const qint64 slid = clock.nsecsElapsed();
        finishAnimations(f.machine());
        QVERIFY(stayTimed);
        QTRY_VERIFY(hiding >= 0);
        // The auto-hide duration of 500 ms, as a coarse timer takes it.
        QVERIFY2(hiding - slid >= minimumPeriodNs(500), qPrintable(QString::number(hiding - slid)));
    }

    void box_data()
    {
        QTest::addColumn<bool>("centered");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        // Centred: the 70-pixel box (drawn 73 high) rises to the middle of the 400-pixel parent.
        QTest::newRow("centred") << true << 150 << 222;
        // Otherwise it comes up from the bottom edge, its lower part below it.
        QTest::newRow("bottom") << false << 330 << 399;
    }
    // Where the box of a one-line message stands once it has slid in.
    void box()
    {
        QFETCH(bool, centered);
        QFETCH(int, top);
        QFETCH(int, bottom);
        Fixture f;
        f.snackbar->setCenteredMode(centered);
        f.snackbar->setBackgroundOpacity(1);
        f.snackbar->addMessage(QStringLiteral("Saved"));
        QCoreApplication::processEvents();
        finishAnimations(f.machine());
        const QPair<int, int> rows = f.boxRows(300);
        QVERIFY2(qAbs(rows.first - top) <= 1, qPrintable(QString::number(rows.first)));
        QVERIFY2(qAbs(rows.second - bottom) <= 1, qPrintable(QString::number(rows.second)));
        // The box is centred: 320 wide round the middle.
        QCOMPARE(renderWidget(f.snackbar).pixelColor(300 - 150, (top + bottom) / 2).alpha(), 255);
        QCOMPARE(renderWidget(f.snackbar).pixelColor(300 - 170, (top + bottom) / 2).alpha(), 0);
    }

    // A long message wraps in the 300-pixel box width and the box grows downwards.
    void wrapping()
    {
        Fixture f;
        f.snackbar->setBackgroundOpacity(1);
        f.snackbar->addMessage(QStringLiteral("The project could not be uploaded because the cloud server did not answer in time"));
        QCoreApplication::processEvents();
        finishAnimations(f.machine());
        const QPair<int, int> rows = f.boxRows(300);
        QVERIFY2(rows.second - rows.first + 1 > 73 + 10, qPrintable(QString::number(rows.second - rows.first)));
    }

    // An instant message ends the shown one at once and goes ahead of older waiting ones.
    void instantMessage()
    {
        Fixture f;
        f.snackbar->setAutoHideDuration(10000);
        f.snackbar->addMessage(QStringLiteral("first"));
        f.snackbar->addMessage(QStringLiteral("waiting"));
        QCoreApplication::processEvents();
        finishAnimations(f.machine());
        QVERIFY(f.inState(f.machine()->shownState()));

        f.snackbar->addInstantMessage(QStringLiteral("urgent"));
        QCOMPARE(f.snackbar->messages(), QStringList({"first", "urgent", "waiting"}));
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->hidingState()));
        finishAnimations(f.machine());
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->shownState()));
        QCOMPARE(f.snackbar->messages().first(), QStringLiteral("urgent"));

        // On an idle snackbar an instant message simply shows.
        Fixture idle;
        idle.snackbar->addInstantMessage(QStringLiteral("now"));
        QCoreApplication::processEvents();
        QVERIFY(idle.inState(idle.machine()->shownState()));
    }

    // Only in click-to-dismiss mode does the shown box take a press, which dismisses it.
    void clickToDismiss()
    {
        Fixture f;
        f.snackbar->setAutoHideDuration(10000);
        f.snackbar->addMessage(QStringLiteral("plain"));
        QCoreApplication::processEvents();
        finishAnimations(f.machine());
        QVERIFY(f.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));

        Fixture d;
        d.snackbar->setAutoHideDuration(10000);
        d.snackbar->setClickToDismissMode(true);
        d.snackbar->addMessage(QStringLiteral("dismiss me"));
        QCoreApplication::processEvents();
        finishAnimations(d.machine());
        QVERIFY(!d.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(d.snackbar, Qt::LeftButton, {}, QPoint(300, 180));
        QCoreApplication::processEvents();
        QVERIFY(d.inState(d.machine()->hidingState()));
        QVERIFY(d.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // A text of millions of characters once cost a minute at every frame of the
    // slide: it is kept short, laid out once for all the frames, and its box,
    // however many lines it would take, stays within the parent.
    void longMessageLaidOutOnce()
    {
        Fixture f;
        QVERIFY(f.ready);
        f.snackbar->setBackgroundOpacity(1);
        const QString flood = floodOfReasons();
        QVERIFY(flood.size() > 20000000);
        f.snackbar->addMessage(flood);
        QVERIFY(f.snackbar->messages().first().size() <= 2001);
        QVERIFY(flood.startsWith(f.snackbar->messages().first().chopped(1)));
        QCoreApplication::processEvents();
        for (const qreal offset : {0.9, 0.5, 0.1, 0.0}) {
            f.machine()->setOffset(offset);
            f.snackbar->repaint();
        }
        finishAnimations(f.machine());
        const QPair<int, int> rows = f.boxRows(300);
        const QtMaterialSnackbarPrivate& d = f.snackbar->d();
        QCOMPARE(d.layoutsMade, 1);
        // The box ends where a one-line box ends, and its top is inside the 400-pixel parent.
        QVERIFY2(qAbs(rows.second - 222) <= 1, qPrintable(QString::number(rows.second)));
        QVERIFY2(rows.first > 0 && rows.first < 150, qPrintable(QString::number(rows.first)));
        QVERIFY(d.textBounds.width() <= 300);
    }

    // A word wider than the box breaks inside it rather than widening the box past the window.
    void longWordWraps()
    {
        Fixture f;
        f.snackbar->setBackgroundOpacity(1);
        f.snackbar->addMessage(QString(200, QLatin1Char('W')));
        QCoreApplication::processEvents();
        finishAnimations(f.machine());
        const QImage image = renderWidget(f.snackbar);
        const QPair<int, int> rows = f.boxRows(300);
        const int middle = (rows.first + rows.second) / 2;
        QCOMPARE(image.pixelColor(300 - 150, middle).alpha(), 255);
        QCOMPARE(image.pixelColor(300 - 170, middle).alpha(), 0);
        QVERIFY2(rows.second - rows.first > 73 + 10, qPrintable(QString::number(rows.second - rows.first)));
    }

    // The text is laid out afresh for the next message, a new font and a new
    // parent height, and only then: what is painted is never a stale layout.
    void layoutFollowsChanges()
    {
        Fixture f;
        f.snackbar->setAutoHideDuration(10);
        const QtMaterialSnackbarPrivate& d = f.snackbar->d();
        const QString longText = QStringLiteral("word ").repeated(200);
        f.snackbar->addMessage(longText);
        f.snackbar->addMessage(QStringLiteral("next"));
        QCoreApplication::processEvents();
        f.snackbar->repaint();
        QCOMPARE(d.layoutsMade, 1);
        const int lines = d.layout.lineCount();

        f.window.resize(600, 800);
        QCoreApplication::processEvents();
        f.snackbar->repaint();
        QCOMPARE(d.layoutsMade, 2);
        QVERIFY2(d.layout.lineCount() > lines, qPrintable(QString::number(d.layout.lineCount())));

        f.snackbar->setFontSize(30);
        f.snackbar->repaint();
        QCOMPARE(d.layoutsMade, 3);

        QCOMPARE(f.showNext(), longText);
        f.snackbar->repaint();
        QCOMPARE(d.layout.text(), QStringLiteral("next"));
        QCOMPARE(d.layoutsMade, 4);
    }

    // Removing from an empty queue posts nothing and paints nothing.
    void dequeueEmpty()
    {
        Fixture f;
        QVERIFY(QMetaObject::invokeMethod(f.snackbar, "dequeue"));
        QCoreApplication::processEvents();
        QVERIFY(f.inState(f.machine()->hiddenState()));
        QCOMPARE(f.boxRows(300).first, -1);
    }
};

QTEST_MAIN(TestMaterialSnackbar)
#include "tst_materialsnackbar.moc"
