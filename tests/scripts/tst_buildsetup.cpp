// The CMake helpers of cmake/: moc turned off where no class needs it, in a
// scratch project of their own.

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
};

QTEST_GUILESS_MAIN(TestBuildSetup)
#include "tst_buildsetup.moc"
