// Leaving the application by Exit after a list page was shown, with the real
// application on an X screen. A sanitizer build of it stops at its first
// report (its tests hand the application the sanitizers' halting options), so
// there the run must end cleanly.

#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QtTest>

class TestListPageExit : public QObject
{
    Q_OBJECT

private:
    XvfbDisplay m_screen;
    QString m_display;

private slots:
    void initTestCase()
    {
        m_display = m_screen.start();
        QVERIFY(!m_display.isEmpty());
    }

    void cleanupTestCase() { m_screen.stop(); }

    void exitAfterThePage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("Log") << QByteArray("Log");
        QTest::newRow("Message") << QByteArray("Message");
    }

    // The page's rows watch its canvas, which goes before them at exit.
    void exitAfterThePage()
    {
        QFETCH(QByteArray, page);
        VoqProcess app;
        QVERIFY(app.prepare());
        QVERIFY(app.start(nullptr, VirtualLan::App, m_display, true));
        QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
        QCOMPARE(app.command("go " + page + '|' + page + "||"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find Page" + page).left(2), QByteArray("ok"));
        QCOMPARE(app.command("go Home|Home||"), QByteArray("ok"));
        QCOMPARE(app.waitFor("find PageHome").left(2), QByteArray("ok"));
        QCOMPARE(app.command("click MenuBar/QtMaterialIconButton:0"), QByteArray("ok"));
        QVERIFY(app.process().waitForFinished(60000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListPageExit)
#include "tst_listpageexit.moc"
