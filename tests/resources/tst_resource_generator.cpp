/*
 * Runs the resource generator as a child process, the way the build calls it, and judges it by its
 * exit code, its messages and the files it leaves. The generator and the glyph file are found
 * through environment variables, so these must be set before the test starts. A test writes its
 * manifest into a temporary folder of its own, has the generator work from it, then inspects the
 * output folder. Repeatability is checked on the real manifest by reducing two output folders to
 * maps of hashes and comparing them.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    // Stays -1 when the process did not end normally, so neither a test expecting 0 nor one
    // expecting 1 can pass by accident.
    int exitCode = -1;
    QString output;
};

// Runs the generator as the build does and returns its exit code and messages.
Run generate(const QString &manifest, const QString &outputFolder)
{
    QProcess process;
    // Merging puts what the generator writes to stderr into readAll() too, which by default
    // returns standard output only.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("VOQ_RESOURCE_GENERATOR"),
                  {manifest, qEnvironmentVariable("VOQ_ICON_GLYPHS"), outputFolder});
    Run run;
    // The wait also returns false when the program could not be started. A crash is caught by the
    // exit status, since exitCode() means nothing after one. The limit is two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        run.output = QStringLiteral("the generator did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// Every file below the folder with the hash of its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    // Keys are paths relative to the folder, so two different temporary folders give equal keys.
    // QMap sorts them, so the order in which the file system lists files does not matter.
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            result.insert(QDir(folder).relativeFilePath(path),
                          QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return result;
}

QString writeManifest(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("manifest.tsv"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    // The file is flushed and closed when the function returns, so a generator started afterwards
    // reads the full text. The caller's folder must outlive that run.
    return path;
}

} // namespace

class TestResourceGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Two builds from the same sources embed the same bytes (and the compiler cache hits).
    void sameBytesTwice()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        const QString manifest = qEnvironmentVariable("VOQ_RESOURCE_MANIFEST");
        const Run a = generate(manifest, first.path());
        QVERIFY2(a.exitCode == 0, qPrintable(a.output));
        const Run b = generate(manifest, second.path());
        QVERIFY2(b.exitCode == 0, qPrintable(b.output));

        const QMap<QString, QByteArray> one = contents(first.path());
        const QMap<QString, QByteArray> two = contents(second.path());
        // Guards against two nearly empty outputs that would compare as equal.
        QVERIFY(one.size() > 300);
        QVERIFY(one.contains(QStringLiteral("voq_resources.qrc")));
        // The loop below walks only the first map; equal key lists make sure the second holds no
        // extra file.
        QCOMPARE(one.keys(), two.keys());
        for (auto it = one.cbegin(); it != one.cend(); ++it)
            QVERIFY2(two.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    void brokenManifestIsRefused_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("message");
        const QByteArray good = ":/myImages/png/a.png\tglyph\t16x16\tadd\t#FFFFFF\t\n";
        QTest::newRow("too few columns") << QByteArray(good + ":/myImages/png/b.png\tglyph\t16x16\n")
                                         << "line 2: expected 6 tab-separated columns";
        QTest::newRow("bad size") << QByteArray(":/x.png\tglyph\t16by16\tadd\t\t\n") << "line 1: size";
        QTest::newRow("bad colour") << QByteArray(":/x.png\tglyph\t16x16\tadd\t#GG0000\t\n") << "line 1: colour";
        QTest::newRow("listed twice") << QByteArray(good + "# again\n" + good) << "line 3: \":/myImages/png/a.png\" is listed twice";
        QTest::newRow("not a resource path") << QByteArray("/tmp/x.png\tglyph\t16x16\tadd\t\t\n") << "line 1:";
        QTest::newRow("leaves the output folder") << QByteArray(":/../x.png\tglyph\t16x16\tadd\t\t\n") << "line 1:";
        QTest::newRow("unknown style") << QByteArray(":/x.png\tsparkle\t16x16\tadd\t\t\n") << "line 1: unknown style";
        QTest::newRow("no such glyph") << QByteArray(":/x.png\tglyph\t16x16\tno_such_icon\t\t\n")
                                       << "line 1: no material icon \"no_such_icon\"";
        QTest::newRow("no such material icon") << QByteArray(":/x.svg\tsvg\t\tno_such_icon\t\t\n")
                                               << "line 1: no material icon";
        QTest::newRow("picture without size") << QByteArray(":/x.png\tbadge\t\tadd\t\t\n") << "line 1: a painted picture needs a size";
        QTest::newRow("painted as a sound") << QByteArray(":/x.wav\tbadge\t16x16\tadd\t\t\n") << "line 1: cannot write";
    }

    // A mistake in the manifest stops the build with the line at fault, not a missing picture later.
    void brokenManifestIsRefused()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const Run run = generate(writeManifest(dir, manifest), dir.filePath(QStringLiteral("out")));
        // Exactly 1 is a refusal; a crash or a timeout gives -1 and fails here.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out/voq_resources.qrc"))));
    }

    // Comments, blank lines and Windows line ends are ignored; the collection lists what was made.
    void collectionListsWhatWasMade()
    {
        QTemporaryDir dir;
        const QByteArray manifest = "# pictures\r\n\r\n"
                                    ":/myImages/png/ZEL Logo.png\tlogo\t88x32\t\t#3D8BD9\tZEL\r\n"
                                    ":/myFiles/fonts/roboto_regular\tsystem-font\t\t\t\t\r\n"
                                    ":/myFiles/audio/alarm.wav\talarm-tone\t\t\t\t\r\n";
        const QString out = dir.filePath(QStringLiteral("out"));
        const Run run = generate(writeManifest(dir, manifest), out);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QFile qrc(out + QStringLiteral("/voq_resources.qrc"));
        QVERIFY(qrc.open(QIODevice::ReadOnly));
        const QByteArray text = qrc.readAll();
        QVERIFY(text.contains("<file>myImages/png/ZEL Logo.png</file>"));
        QVERIFY(text.contains("<file>myFiles/audio/alarm.wav</file>"));
        // A system-font entry is accepted but adds no file to the collection.
        QVERIFY(!text.contains("roboto"));
        QCOMPARE(QImage(out + QStringLiteral("/myImages/png/ZEL Logo.png")).size(), QSize(88, 32));
    }
};

QTEST_GUILESS_MAIN(TestResourceGenerator)
#include "tst_resource_generator.moc"
