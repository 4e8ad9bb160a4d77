// Replacing a file around a database change: the old file stays until the new
// one is in place and the change is recorded, and comes back on any failure.

#include "core/filefunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(FileReplacement)

namespace {

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Where an earlier failed save left an old file: .old, then .old.1, .old.2 ...
QString asideName(const QString &target, int earlier)
{
    return target + QStringLiteral(".old") + (earlier ? QStringLiteral(".%1").arg(earlier) : QString());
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
        QTest::addColumn<int>("earlierAside");  // files an earlier failed save left at .old, .old.1 ...
        QTest::addColumn<FileReplacement>("result");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QByteArray>("atTarget");  // "-" for no file
        QTest::addColumn<QByteArray>("atSource");
        QTest::addColumn<QString>("keptAs");  // where the old file waits, after the target's name; "" for nowhere

        // The plain case: the new file replaces the old, nothing is left beside it.
        QTest::newRow("over an old file") << true << true << "ok" << 0 << FileReplacement::Replaced << true
                                          << QByteArray("new") << QByteArray("-") << "";
        QTest::newRow("no old file") << false << true << "ok" << 0 << FileReplacement::Replaced << true
                                     << QByteArray("new") << QByteArray("-") << "";
        // The fault this exists for: a draft that cannot be moved must not cost the old file.
        QTest::newRow("new file cannot be moved") << true << false << "ok" << 0 << FileReplacement::NotMoved
                                                  << false << QByteArray("old") << QByteArray("-") << "";
        QTest::newRow("new file cannot be moved, no old file") << false << false << "ok" << 0
                                                               << FileReplacement::NotMoved << false
                                                               << QByteArray("-") << QByteArray("-") << "";
        // A failed row write puts both files back, so a later try can still use the draft.
        QTest::newRow("commit fails") << true << true << "fails" << 0 << FileReplacement::CommitFailed << true
                                      << QByteArray("old") << QByteArray("new") << "";
        QTest::newRow("commit fails, no old file") << false << true << "fails" << 0
                                                   << FileReplacement::CommitFailed << true << QByteArray("-")
                                                   << QByteArray("new") << "";
        // The user was told an earlier old picture waits aside: later saves, good or
        // failed, never delete it.
        QTest::newRow("earlier file aside") << true << true << "ok" << 1 << FileReplacement::Replaced << true
                                            << QByteArray("new") << QByteArray("-") << "";
        QTest::newRow("commit fails, earlier file aside") << true << true << "fails" << 1
                                                          << FileReplacement::CommitFailed << true
                                                          << QByteArray("old") << QByteArray("new") << "";
        // When nothing can be put back the old file is not deleted: it waits beside the
        // target under the first free name, and the caller learns which.
        QTest::newRow("nothing can be put back") << true << true << "fails, source blocked" << 0
                                                 << FileReplacement::NotRestored << true << QByteArray("new")
                                                 << QByteArray("-") << ".old";
        QTest::newRow("nothing can be put back, two earlier files aside")
            << true << true << "fails, source blocked" << 2 << FileReplacement::NotRestored << true
            << QByteArray("new") << QByteArray("-") << ".old.2";
        QTest::newRow("nothing can be put back, no old file") << false << true << "fails, source blocked" << 0
                                                              << FileReplacement::NotRestored << true
                                                              << QByteArray("new") << QByteArray("-") << "";
    }
    void replaceFile()
    {
        QFETCH(bool, oldFile);
        QFETCH(bool, newFile);
        QFETCH(QString, commit);
        QFETCH(int, earlierAside);
        QFETCH(FileReplacement, result);
        QFETCH(bool, committed);
        QFETCH(QByteArray, atTarget);
        QFETCH(QByteArray, atSource);
        QFETCH(QString, keptAs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("photo_1_draft.png"));
        const QString target = dir.filePath(QStringLiteral("photo_1.png"));
        if (oldFile)
            QVERIFY(write(target, "old"));
        if (newFile)
            QVERIFY(write(source, "new"));
        QStringList expected;
        for (int i = 0; i < earlierAside; ++i) {
            QVERIFY(write(asideName(target, i), "earlier " + QByteArray::number(i)));
            expected << QFileInfo(asideName(target, i)).fileName();
        }

        bool ran = false;
        const auto record = [&] {
            ran = true;
            // A folder with content in the draft's place keeps the new file from going back.
            if (commit.endsWith(QLatin1String("blocked")))
                QDir().mkpath(source + QStringLiteral("/x"));
            return commit == QLatin1String("ok");
        };
        QString kept = QStringLiteral("untouched");
        QCOMPARE(::replaceFile(source, target, record, &kept), result);
        QCOMPARE(ran, committed);
        QCOMPARE(content(target), atTarget);
        QCOMPARE(content(source), atSource);
        for (int i = 0; i < earlierAside; ++i)
            QCOMPARE(content(asideName(target, i)), "earlier " + QByteArray::number(i));
        if (keptAs.isEmpty()) {
            QCOMPARE(kept, QStringLiteral("untouched"));
        } else {
            QCOMPARE(kept, target + keptAs);
            QCOMPARE(content(kept), QByteArray("old"));
            expected << QFileInfo(kept).fileName();
        }
        // Nothing else is left in the folder.
        if (atTarget != "-")
            expected << QFileInfo(target).fileName();
        if (atSource != "-" || commit.endsWith(QLatin1String("blocked")))
            expected << QFileInfo(source).fileName();
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 expected);
    }

    void keptPictureIsNamed_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<int>("earlierAside");
        QTest::addColumn<QString>("said");
        QTest::newRow("first failure")
            << true << 0 << "The mood could not be saved, and its old picture is left as photo_1.png.old in the project folder";
        // The fault: the text named the .old file a later failure had replaced.
        QTest::newRow("after an earlier failure")
            << true << 1
            << "The mood could not be saved, and its old picture is left as photo_1.png.old.1 in the project folder";
        // No old picture was set aside, so none is named.
        QTest::newRow("no old picture") << false << 0 << "The mood could not be saved; nothing was changed";
    }
    // A save whose files cannot be put back tells the user the file the old picture is really in.
    void keptPictureIsNamed()
    {
        QFETCH(bool, oldFile);
        QFETCH(int, earlierAside);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("photo_1.png"));
        if (oldFile)
            QVERIFY(write(target, "old"));
        for (int i = 0; i < earlierAside; ++i)
            QVERIFY(write(asideName(target, i), "earlier"));
        const QString draft = QStringLiteral("photo_1_draft.png");
        QVERIFY(write(dir.filePath(draft), "new"));
        const auto blockedCommit = [&] { return !QDir().mkpath(dir.filePath(draft) + QStringLiteral("/x")); };
        QCOMPARE(storePictureWithRow(dir.path(), draft, QStringLiteral("photo_1.png"), blockedCommit,
                                     QStringLiteral("mood")),
                 said);
    }
};

QTEST_MAIN(TestFileFunctions)
#include "tst_filefunctions.moc"
