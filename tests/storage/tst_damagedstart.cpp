#include "tests/support/damageddatabase.h"
#include "tests/support/voqprocess.h"

#include <QtTest>

// The application started on a project whose database is damaged.
class TestDamagedStart : public QObject
{
    Q_OBJECT

private slots:
    void damagedDatabaseShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "not a database";
        QTest::newRow("corrupted page") << "corrupted page";
        QTest::newRow("folder in its place") << "folder";
    }

    // The person sees a message box at start instead of an empty Home, and the file stays as it was.
    void damagedDatabaseShown()
    {
        QFETCH(QString, kind);
        VoqProcess app;
        QVERIFY(app.prepare());
        QVERIFY(app.createProjectDatabase());
        QVERIFY(damageDatabase(app.databasePath(), kind));
        const QByteArray before = fingerprint(app.databasePath());

        QVERIFY(app.start(nullptr, VirtualLan::App, QString(), true));
        QByteArray answer;
        for (int i = 0; i < 100 && !answer.startsWith("ok"); ++i) {
            answer = app.command("find ZELMessageBox");
            if (!answer.startsWith("ok"))
                QTest::qWait(100);
        }
        QVERIFY2(answer.startsWith("ok"), answer.constData());
        QCOMPARE(app.command("click ZELMessageBox/QtMaterialFlatButton"), QByteArray("ok"));
        QTRY_COMPARE(app.command("find ZELMessageBox"), QByteArray("missing"));
        QVERIFY(app.command("find MainWindow").startsWith("ok"));
        app.stop();
        QCOMPARE(fingerprint(app.databasePath()), before);
    }
};

QTEST_GUILESS_MAIN(TestDamagedStart)
#include "tst_damagedstart.moc"
