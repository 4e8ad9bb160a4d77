// The CMake helpers of cmake/: moc turned off where no class needs it, in a
// scratch project of their own, and the labels the test registration gives,
// read from this build's own test list.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &text, QIODevice::OpenMode mode = QIODevice::Truncate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | mode))
        return false;
    return file.write(text) == text.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a program to its end; its output on failure.
QString runProgram(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) {
        *exitCode = -1;
        return process.errorString();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

class TestBuildSetup : public QObject
{
    Q_OBJECT

private slots:
    // A source of a target whose moc the scan turned off gains a Q_OBJECT: the
    // next build configures again and turns moc on (the link failed until someone
    // reconfigured by hand). Editing a source of a target with moc does not
    // configure again.
    void mocScanFollowsEdits()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString source = scratch.filePath(QStringLiteral("src"));
        const QString binary = scratch.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(source));
        const QString modules = qEnvironmentVariable("VOQ_SOURCE_DIR") + QStringLiteral("/cmake");
        // Every configuration appends one line with the plain target's moc setting.
        QVERIFY(writeFile(source + QStringLiteral("/CMakeLists.txt"),
                          "cmake_minimum_required(VERSION 3.16)\n"
                          "project(scan LANGUAGES CXX)\n"
                          "list(APPEND CMAKE_MODULE_PATH \"" + modules.toUtf8() + "\")\n"
                          "set(CMAKE_AUTOMOC ON)\n"
                          "add_library(plain STATIC plain.cpp)\n"
                          "add_library(moced STATIC moced.cpp)\n"
                          "include(VoqAutomoc)\n"
                          "voq_automoc_where_needed()\n"
                          "get_target_property(moc plain AUTOMOC)\n"
                          "file(APPEND \"${CMAKE_BINARY_DIR}/configured.txt\" \"${moc}\\n\")\n"));
        QVERIFY(writeFile(source + QStringLiteral("/plain.cpp"), "int plain() { return 1; }\n"));
        // Marked for moc by a comment: the scan reads text, and no Qt is needed here.
        QVERIFY(writeFile(source + QStringLiteral("/moced.cpp"), "// Q_OBJECT\nint moced() { return 2; }\n"));
        const QString configured = binary + QStringLiteral("/configured.txt");

        int code = 0;
        QString output = runProgram(QStringLiteral("cmake"),
                                    {QStringLiteral("-S"), source, QStringLiteral("-B"), binary,
                                     QStringLiteral("-G"), QStringLiteral("Ninja")},
                                    &code);
        QVERIFY2(code == 0, qPrintable(output));
        const QStringList build{QStringLiteral("--build"), binary};
        output = runProgram(QStringLiteral("cmake"), build, &code);
        QVERIFY2(code == 0, qPrintable(output));
        QCOMPARE(readFile(configured), QByteArray("OFF\n"));

        QVERIFY(writeFile(source + QStringLiteral("/moced.cpp"), "int later() { return 3; }\n", QIODevice::Append));
        output = runProgram(QStringLiteral("cmake"), build, &code);
        QVERIFY2(code == 0, qPrintable(output));
        QCOMPARE(readFile(configured), QByteArray("OFF\n"));

        QVERIFY(writeFile(source + QStringLiteral("/plain.cpp"), "// Q_OBJECT\n", QIODevice::Append));
        output = runProgram(QStringLiteral("cmake"), build, &code);
        QVERIFY2(code == 0, qPrintable(output));
        QCOMPARE(readFile(configured), QByteArray("OFF\nON\n"));
    }

    // The label asan promises sanitizers: each test so labelled must be a program
    // built with AddressSanitizer (the galleries, built without, carried it).
    void asanLabelMeansSanitizers()
    {
        const QString buildDir = qEnvironmentVariable("VOQ_BUILD_DIR");
        QVERIFY(!buildDir.isEmpty());
        int code = 0;
        const QString listing = runProgram(
            QStringLiteral("ctest"), {QStringLiteral("--test-dir"), buildDir, QStringLiteral("--show-only=json-v1")},
            &code);
        QVERIFY2(code == 0, qPrintable(listing));
        const QJsonArray tests =
            QJsonDocument::fromJson(listing.toUtf8()).object().value(QStringLiteral("tests")).toArray();
        QVERIFY(!tests.isEmpty());
        int sanitized = 0;
        for (const QJsonValue &test : tests) {
            const QJsonObject object = test.toObject();
            bool asan = false;
            for (const QJsonValue &property : object.value(QStringLiteral("properties")).toArray()) {
                if (property.toObject().value(QStringLiteral("name")).toString() == QLatin1String("LABELS"))
                    asan = property.toObject().value(QStringLiteral("value")).toArray().contains(QStringLiteral("asan"));
            }
            if (!asan)
                continue;
            // run-isolated.sh, then the program.
            const QString program = object.value(QStringLiteral("command")).toArray().at(1).toString();
            const QString dynamic = runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), program}, &code);
            QVERIFY2(code == 0, qPrintable(dynamic));
            QVERIFY2(dynamic.contains(QLatin1String("libasan")),
                     qPrintable(object.value(QStringLiteral("name")).toString() + QStringLiteral(" has no sanitizers")));
            ++sanitized;
        }
        QVERIFY(sanitized > 0);
    }
};

QTEST_GUILESS_MAIN(TestBuildSetup)
#include "tst_buildsetup.moc"
