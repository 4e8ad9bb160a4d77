#include "core/broadcastsocket.h"
#include "frame/progressindicator.h"
#include "frame/refreshingctrl.h"
#include "material/qtmateriallabel.h"
#include "storage/cppsqlite3db.h"
#include "storage/sqlvalues.h"
#include "tests/support/projectdatabase.h"

#include <QtTest>

// Records each height a refresh line takes, and whether its spinner turned by then.
class OpeningLog : public QObject
{
public:
    explicit OpeningLog(RefreshingCtrl *line) : m_line(line) { line->installEventFilter(this); }
    ~OpeningLog() override { m_line->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            steps << QString::number(m_line->height())
                         + (m_line->spinner()->isAnimated() ? QStringLiteral(" turning") : QString());
        return false;
    }

    QStringList steps;

private:
    RefreshingCtrl *const m_line;
};

class TestRefreshingCtrl : public QObject
{
    Q_OBJECT

private:
    QWidget *m_page = nullptr;
    RefreshingCtrl *m_line = nullptr;

    static QString storedTime(const QString &key)
    {
        QString time;
        dbValueString(QStringLiteral("select last_update_time from tbl_last_update where last_update_id = ?"), {key},
                      QStringLiteral("last_update_time"), time);
        return time;
    }

    QWidget *statusLabel() const
    {
        for (QtMaterialLabel *label : m_line->findChildren<QtMaterialLabel *>()) {
            if (label->text() == m_line->statusText())
                return label;
        }
        return nullptr;
    }

    QString describe(QWidget *text) const
    {
        const QRect s = m_line->spinner()->geometry();
        const QRect t = text->geometry();
        return QStringLiteral("spinner %1,%2 %3x%4; text %5,%6 %7x%8")
            .arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height())
            .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height());
    }

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        m_page = new QWidget;
        m_page->resize(600, 400);
        m_line = new RefreshingCtrl(m_page);
        m_line->hide();
        m_page->show();
    }

    void cleanup()
    {
        delete m_page;
    }

    // The line slides open in 20-pixel steps, then turns the spinner; success closes it 400 ms later.
    void timeline()
    {
        QElapsedTimer clock;
        clock.start();
        m_line->startRefresh(QStringLiteral("lighting"));
        QVERIFY(m_line->isVisible());
        QCOMPARE(m_line->height(), 20);
        QCOMPARE(m_line->statusText(), QStringLiteral("Start Refreshing..."));
        // Every height the line takes, and whether the spinner turned by then: the steps count in
        // their order even when a loaded machine passes two of them between two looks.
        OpeningLog log(m_line);
        QTRY_VERIFY(m_line->spinner()->isAnimated());
        QCOMPARE(log.steps, (QStringList{"40", "60", "80"}));
        QCOMPARE(m_line->height(), 80);
        QVERIFY(clock.elapsed() >= 350);
        QCOMPARE(m_line->statusText(), QStringLiteral("Is Refreshing..."));
        QCOMPARE(m_line->spinner()->size(), QSize(32, 32));

        m_line->stopRefresh(true);
        clock.restart();
        QVERIFY(!m_line->spinner()->isAnimated());
        QCOMPARE(m_line->statusText(), QStringLiteral("Refresh Successfully"));
        QVERIFY(m_line->isVisible());
        QTRY_VERIFY(!m_line->isVisible());
        QVERIFY(clock.elapsed() >= 350);
    }

    // The step that brings the line to full height leaves the spinner still; the next one turns it.
    void spinnerAfterFullHeight()
    {
        m_line->startRefresh(QStringLiteral("lighting"));
        // The opening's steps by hand, with no event run between them: its timer takes none of them.
        for (int height : {40, 60, 80}) {
            m_line->loading();
            QCOMPARE(m_line->height(), height);
            QVERIFY(!m_line->spinner()->isAnimated());
        }
        m_line->loading();
        QVERIFY(m_line->spinner()->isAnimated());
        QCOMPARE(m_line->height(), 80);
        QCOMPARE(m_line->statusText(), QStringLiteral("Is Refreshing..."));
    }

    void spinnerBesideText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("widerTo");
        QTest::newRow("page width") << 1600 << 1900;
        QTest::newRow("narrow line") << 300 << 700;
        QTest::newRow("line narrowed while turning") << 1900 << 400;
    }

    // The spinner turns on the status text's line, just left of the text and never over it,
    // also when the line changes width while it turns.
    void spinnerBesideText()
    {
        QFETCH(int, width);
        QFETCH(int, widerTo);
        m_page->resize(std::max(width, widerTo), 400);
        m_line->resize(width, m_line->height());
        m_line->startRefresh(QStringLiteral("lighting"));
        QTRY_VERIFY(m_line->spinner()->isAnimated());
        QWidget *text = statusLabel();
        QVERIFY(text);
        const auto beside = [&]() {
            const QRect spinner = m_line->spinner()->geometry();
            const QRect label = text->geometry();
            return !spinner.intersects(label) && spinner.right() < label.left()
                   && label.left() - spinner.right() <= 16 && spinner.top() <= label.center().y()
                   && label.center().y() <= spinner.bottom();
        };
        QTRY_VERIFY2(beside(), qPrintable(describe(text)));
        m_line->resize(widerTo, m_line->height());
        QTRY_VERIFY2(beside(), qPrintable(describe(text)));
    }

    // Success while still opening: full height at once, the spinner never turns.
    void successWhileOpening()
    {
        m_line->startRefresh(QStringLiteral("ac"));
        // One more step of the opening by hand, with no event run in between: its timer cannot
        // carry the line past half height before the success comes, however loaded the machine.
        m_line->loading();
        QCOMPARE(m_line->height(), 40);
        m_line->stopRefresh(true);
        QCOMPARE(m_line->height(), 80);
        QCOMPARE(m_line->statusText(), QStringLiteral("Refresh Successfully"));
        QTRY_VERIFY(!m_line->isVisible());
        QTest::qWait(300);
        QVERIFY(!m_line->spinner()->isAnimated());
        QVERIFY(!m_line->isVisible());
    }

    // Every navigation stops every line at once, also one that is closing.
    void navigationHidesAtOnce()
    {
        m_line->startRefresh(QStringLiteral("heating"));
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(!m_line->isVisible());

        m_line->startRefresh(QStringLiteral("heating"));
        m_line->stopRefresh(true);
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(!m_line->isVisible());
        QTest::qWait(250);
        QVERIFY(!m_line->isVisible());
    }

    // A refresh that lost devices says so and stays open, at full height, until the next start or stop.
    void endWithoutSuccess()
    {
        m_line->startRefresh(QStringLiteral("lighting"));
        QTRY_VERIFY(m_line->spinner()->isAnimated());
        m_line->stopRefreshWith(QStringLiteral("2 lost"));
        QVERIFY(!m_line->spinner()->isAnimated());
        QCOMPARE(m_line->statusText(), QStringLiteral("2 lost"));
        QTest::qWait(600);
        QVERIFY(m_line->isVisible());
        QCOMPARE(m_line->height(), 80);
        m_line->startRefresh(QStringLiteral("lighting"));
        QCOMPARE(m_line->statusText(), QStringLiteral("Start Refreshing..."));
        m_line->stopRefreshWith(QStringLiteral("2 lost"));
        emit g_broadcastSocket.signalsStopRefresh(false);
        QVERIFY(!m_line->isVisible());
    }

    // A refresh asked for again while the line is open opens it again.
    void restartWhileOpen()
    {
        m_line->startRefresh(QStringLiteral("moods"));
        QTRY_VERIFY(m_line->spinner()->isAnimated());
        m_line->startRefresh(QStringLiteral("moods"));
        QCOMPARE(m_line->height(), 20);
        QVERIFY(!m_line->spinner()->isAnimated());
        QTRY_VERIFY(m_line->spinner()->isAnimated());
        QCOMPARE(m_line->height(), 80);
    }

    // A key's first refresh shows and stores now; the next shows that stored time.
    void lastUpdatePerKey()
    {
        m_line->startRefresh(QStringLiteral("7_lighting"));
        const QString first = storedTime(QStringLiteral("7_lighting"));
        QVERIFY(QDateTime::fromString(first, Qt::TextDate).secsTo(QDateTime::currentDateTime()) < 5);
        QCOMPARE(m_line->lastUpdateText(), QStringLiteral("Last Update:%1").arg(first));

        // An older time stands in for a refresh made long ago.
        const QString old = RefreshingCtrl::timeText(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("update tbl_last_update set last_update_time = ? where last_update_id = ?"),
            {old, QStringLiteral("7_lighting")}));
        m_line->startRefresh(QStringLiteral("7_lighting"));
        QCOMPARE(m_line->lastUpdateText(), QStringLiteral("Last Update:Thu Jan 2 03:04:05 2020"));
        QVERIFY(storedTime(QStringLiteral("7_lighting")) != old);
        // One row per key.
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_last_update"), {}, QStringLiteral("n")), 1);

        // Keys with quotes are stored as values, never as SQL.
        const QString odd = QStringLiteral("x' or '1'='1");
        m_line->startRefresh(odd);
        QVERIFY(!storedTime(odd).isEmpty());
        QCOMPARE(dbValueInt(QStringLiteral("select count(*) as n from tbl_last_update"), {}, QStringLiteral("n")), 2);
    }

    // Without its table the line still runs and shows the current time.
    void unreadableTableShowsNow()
    {
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("drop table tbl_last_update")));
        m_line->startRefresh(QStringLiteral("voq"));
        QVERIFY(m_line->lastUpdateText().startsWith(QStringLiteral("Last Update:")));
        QVERIFY(m_line->lastUpdateText().endsWith(QString::number(QDate::currentDate().year())));
        QVERIFY(m_line->isVisible());
    }
};

QTEST_MAIN(TestRefreshingCtrl)
#include "tst_refreshingctrl.moc"
