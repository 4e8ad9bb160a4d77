// Replacing a file around a database change: the old file stays until the new
// one is in place and the change is recorded, and comes back on any failure.

#include "core/filefunctions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(FileReplacement)

namespace {

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The file's content, or "-" when there is no file.
QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

} // namespace

class TestFileFunctions : public QObject
{
    Q_OBJECT

private slots:
    void replaceFile_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<bool>("newFile");
        QTest::addColumn<QString>("commit");  // "ok", "fails", or "fails, source blocked"
        QTest::addColumn<bool>("staleAside");
        QTest::addColumn<FileReplacement>("result");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QByteArray>("atTarget");  // "-" for no file
        QTest::addColumn<QByteArray>("atSource");
        QTest::addColumn<QByteArray>("atAside");

        // The plain case: the new file replaces the old, nothing is left beside it.
        QTest::newRow("over an old file") << true << true << "ok" << false << FileReplacement::Replaced << true
                                          << QByteArray("new") << QByteArray("-") << QByteArray("-");
        QTest::newRow("no old file") << false << true << "ok" << false << FileReplacement::Replaced << true
                                     << QByteArray("new") << QByteArray("-") << QByteArray("-");
        // The fault this exists for: a draft that cannot be moved must not cost the old file.
        QTest::newRow("new file cannot be moved") << true << false << "ok" << false << FileReplacement::NotMoved
                                                  << false << QByteArray("old") << QByteArray("-") << QByteArray("-");
        QTest::newRow("new file cannot be moved, no old file") << false << false << "ok" << false
                                                               << FileReplacement::NotMoved << false
                                                               << QByteArray("-") << QByteArray("-") << QByteArray("-");
        // A failed row write puts both files back, so a later try can still use the draft.
        QTest::newRow("commit fails") << true << true << "fails" << false << FileReplacement::CommitFailed << true
                                      << QByteArray("old") << QByteArray("new") << QByteArray("-");
        QTest::newRow("commit fails, no old file") << false << true << "fails" << false
                                                   << FileReplacement::CommitFailed << true << QByteArray("-")
                                                   << QByteArray("new") << QByteArray("-");
        // A leftover of an earlier failed run does not stop the move.
        QTest::newRow("stale file aside") << true << true << "ok" << true << FileReplacement::Replaced << true
                                          << QByteArray("new") << QByteArray("-") << QByteArray("-");
        // When nothing can be put back the old file is not deleted: it waits beside the target.
        QTest::newRow("nothing can be put back") << true << true << "fails, source blocked" << false
                                                 << FileReplacement::NotRestored << true << QByteArray("new")
                                                 << QByteArray("-") << QByteArray("old");
    }
    void replaceFile()
    {
        QFETCH(bool, oldFile);
        QFETCH(bool, newFile);
        QFETCH(QString, commit);
        QFETCH(bool, staleAside);
        QFETCH(FileReplacement, result);
        QFETCH(bool, committed);
        QFETCH(QByteArray, atTarget);
        QFETCH(QByteArray, atSource);
        QFETCH(QByteArray, atAside);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("photo_1_draft.png"));
        const QString target = dir.filePath(QStringLiteral("photo_1.png"));
        const QString aside = target + QStringLiteral(".old");
        if (oldFile)
            QVERIFY(write(target, "old"));
        if (newFile)
            QVERIFY(write(source, "new"));
        if (staleAside)
            QVERIFY(write(aside, "stale"));

        bool ran = false;
        const auto record = [&] {
            ran = true;
            // A folder with content in the draft's place keeps the new file from going back.
            if (commit.endsWith(QLatin1String("blocked")))
                QDir().mkpath(source + QStringLiteral("/x"));
            return commit == QLatin1String("ok");
        };
        QCOMPARE(::replaceFile(source, target, record), result);
        QCOMPARE(ran, committed);
        QCOMPARE(content(target), atTarget);
        QCOMPARE(content(source), atSource);
        QCOMPARE(content(aside), atAside);
    }
};

QTEST_MAIN(TestFileFunctions)
#include "tst_filefunctions.moc"
