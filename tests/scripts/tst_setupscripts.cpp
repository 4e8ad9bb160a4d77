// The README's two commands, run from a scratch copy of scripts/ with stand-ins for
// cmake, ctest, unshare and sudo on PATH: what they hand to those tools is what a
// user's machine would get.

#include <QtTest>

namespace {

void writeExecutable(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                        | QFileDevice::ExeOther);
}

// The calls logged by a stand-in: one list of arguments per call.
QList<QStringList> calls(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> result;
    QStringList current;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line == "\x1e") {
            result.append(current);
            current.clear();
        } else if (!line.isEmpty() || !current.isEmpty()) {
            current.append(QString::fromUtf8(line));
        }
    }
    return result;
}

} // namespace

class TestSetupScripts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir scratch;
    QString root;
    QString bin;

    QString log(const QString &tool) const { return scratch.filePath(tool + QStringLiteral(".log")); }

    // Runs a script of the scratch copy; returns its exit code.
    int run(const QString &script, const QStringList &arguments,
            const QMap<QString, QString> &extraEnv = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("STUB_LOGS"), scratch.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"));
        env.remove(QStringLiteral("CTEST_PARALLEL_LEVEL"));
        env.remove(QStringLiteral("VOQ_SANITIZE"));
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(scratch.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("sh"), QStringList{root + QStringLiteral("/scripts/") + script} + arguments);
        if (!process.waitForFinished(-1))
            return -1;
        const QByteArray out = process.readAllStandardOutput();
        if (process.exitCode() != 0)
            qWarning("%s", out.constData());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        const QString source = qEnvironmentVariable("VOQ_SOURCE_DIR");
        QVERIFY2(!source.isEmpty(), "VOQ_SOURCE_DIR is not set");
        root = scratch.filePath(QStringLiteral("checkout"));
        bin = scratch.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/scripts")));
        QVERIFY(QDir().mkpath(bin));
        for (const char *name : {"build.sh", "run-app", "run-tests", "check-layers", "check-unity"}) {
            const QString from = source + QStringLiteral("/scripts/") + QLatin1String(name);
            QVERIFY2(QFile::copy(from, root + QStringLiteral("/scripts/") + QLatin1String(name)),
                     qPrintable(from));
        }
        // Installing packages is not what these cases look at.
        writeExecutable(root + QStringLiteral("/scripts/setup.sh"), "#!/bin/sh\nexit 0\n");

        const QByteArray logArguments =
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$STUB_LOGS/$(basename \"$0\").log\"\n"
            "printf '\\036\\n' >> \"$STUB_LOGS/$(basename \"$0\").log\"\n";
        // A build without --target builds every program, the tests included; with
        // targets, only those. The application it builds tells what it found at start.
        writeExecutable(bin + QStringLiteral("/cmake"),
                        "#!/bin/sh\n" + logArguments
                            + "case \" $* \" in\n"
                              "  *\" -S \"*) mkdir -p build && : > build/build.ninja; exit 0 ;;\n"
                              "esac\n"
                              "mkdir -p build/app build/tests\n"
                              "case \" $* \" in\n"
                              "  *\" --target \"*) ;;\n"
                              "  *) : > build/tests/tst_startup ;;\n"
                              "esac\n"
                              "printf '#!/bin/sh\\nls %s/build/tests > \"$STUB_LOGS/started\"\\n' \"$(pwd)\""
                              " > build/app/voq\n"
                              "chmod +x build/app/voq\n");
        writeExecutable(bin + QStringLiteral("/ctest"), "#!/bin/sh\n" + logArguments);
        writeExecutable(bin + QStringLiteral("/ip"), "#!/bin/sh\nexit 0\n");
        // The namespace is not made: what runs inside it is what matters here.
        writeExecutable(bin + QStringLiteral("/unshare"),
                        "#!/bin/sh\nwhile [ \"$1\" != \"--\" ]; do shift; done\nshift\nexec \"$@\"\n");
        writeExecutable(bin + QStringLiteral("/sudo"), "#!/bin/sh\nexec \"$@\"\n");
    }

    void init()
    {
        QDir(root + QStringLiteral("/build")).removeRecursively();
        for (const char *name : {"cmake.log", "ctest.log", "started"})
            QFile::remove(scratch.filePath(QLatin1String(name)));
    }

    // The run command starts the application with no test program built: building
    // every test first kept a new user waiting long after the application was done.
    void runAppBuildsOnlyTheApplication()
    {
        QCOMPARE(run(QStringLiteral("run-app"), {}), 0);
        QFile started(scratch.filePath(QStringLiteral("started")));
        QVERIFY2(started.open(QIODevice::ReadOnly), "the application was not started");
        QCOMPARE(started.readAll().trimmed(), QByteArray());
        const QList<QStringList> builds = calls(log(QStringLiteral("cmake")));
        QVERIFY(!builds.isEmpty());
        const QStringList build = builds.last();
        QVERIFY2(build.contains(QStringLiteral("--build")), qPrintable(build.join(' ')));
        const int target = build.indexOf(QStringLiteral("--target"));
        QVERIFY2(target >= 0 && build.value(target + 1) == QStringLiteral("voq"), qPrintable(build.join(' ')));
    }

    void ctestArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The README's own example: a '|' pasted into a shell line became a pipe.
        QTest::newRow("regex with a bar") << QStringList{QStringLiteral("-R"), QStringLiteral("tst_a|tst_b")};
        // Spaces, quotes and shell words stay one argument each, and are not run.
        QTest::newRow("shell text") << QStringList{QStringLiteral("-E"), QStringLiteral("a b; touch x"),
                                                   QStringLiteral("$(id) 'q' \"d\"")};
        // No arguments: ctest gets only the script's own.
        QTest::newRow("none") << QStringList{};
    }

    // Arguments of the test command reach ctest exactly as they were given.
    void ctestArguments()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(run(QStringLiteral("run-tests"), arguments), 0);
        const QList<QStringList> ctest = calls(log(QStringLiteral("ctest")));
        QCOMPARE(ctest.size(), 1);
        const QStringList got = ctest.first();
        const int jobs = got.indexOf(QStringLiteral("-j"));
        QVERIFY2(jobs >= 0, qPrintable(got.join(' ')));
        QCOMPARE(got.mid(jobs + 2), arguments);
        QVERIFY(!QFile::exists(root + QStringLiteral("/x")));
    }

    // A library whose sources would clash in a unity batch stops the test command
    // before it builds: the compiler's error comes late, or not at all.
    void unityClashStopsTheBuild()
    {
        const QString library = root + QStringLiteral("/lib");
        QVERIFY(QDir().mkpath(library));
        writeExecutable(library + QStringLiteral("/CMakeLists.txt"), "voq_library(voq_lib)\n");
        writeExecutable(library + QStringLiteral("/a.cpp"), "using namespace Other;\n");
        const int code = run(QStringLiteral("run-tests"), {});
        QDir(library).removeRecursively();
        QVERIFY(code != 0);
        QVERIFY(calls(log(QStringLiteral("cmake"))).isEmpty());
        QVERIFY(calls(log(QStringLiteral("ctest"))).isEmpty());
    }

    void parallelLevels_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build jobs") << QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL") << QStringLiteral("cmake")
                                    << QStringLiteral("3");
        QTest::newRow("test jobs") << QStringLiteral("CTEST_PARALLEL_LEVEL") << QStringLiteral("ctest")
                                   << QStringLiteral("5");
    }

    // A shared or small machine limits the build and the test run through these
    // variables; the scripts used the core count whatever was set.
    void parallelLevels()
    {
        QFETCH(QString, variable);
        QFETCH(QString, tool);
        QFETCH(QString, expected);
        QCOMPARE(run(QStringLiteral("run-tests"), {}, {{variable, expected}}), 0);
        const QStringList last = calls(log(tool)).value(calls(log(tool)).size() - 1);
        const int jobs = last.indexOf(QStringLiteral("-j"));
        QVERIFY2(jobs >= 0, qPrintable(last.join(' ')));
        QCOMPARE(last.value(jobs + 1), expected);
    }

    void sanitizedBuild_data()
    {
        QTest::addColumn<QString>("sanitize");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("option");
        // The normal build: no sanitizer option, so its cache entries stay as they were.
        QTest::newRow("normal") << QString() << QStringLiteral("build") << false;
        QTest::newRow("sanitized") << QStringLiteral("1") << QStringLiteral("build-asan") << true;
    }

    // VOQ_SANITIZE=1 configures, builds and tests a folder of its own with the
    // sanitizer option; it must never turn the normal build into a sanitized one.
    void sanitizedBuild()
    {
        QFETCH(QString, sanitize);
        QFETCH(QString, folder);
        QFETCH(bool, option);
        QMap<QString, QString> env;
        if (!sanitize.isEmpty())
            env.insert(QStringLiteral("VOQ_SANITIZE"), sanitize);
        QCOMPARE(run(QStringLiteral("run-tests"), {}, env), 0);
        const QList<QStringList> cmake = calls(log(QStringLiteral("cmake")));
        QCOMPARE(cmake.size(), 2);
        const QStringList configure = cmake.first();
        QCOMPARE(configure.value(configure.indexOf(QStringLiteral("-B")) + 1), folder);
        QCOMPARE(configure.contains(QStringLiteral("-DVOQ_SANITIZE=ON")), option);
        const QStringList build = cmake.last();
        QCOMPARE(build.value(build.indexOf(QStringLiteral("--build")) + 1), folder);
        const QStringList ctest = calls(log(QStringLiteral("ctest"))).value(0);
        QCOMPARE(ctest.value(ctest.indexOf(QStringLiteral("--test-dir")) + 1), folder);
    }

    void libraryLinks_data()
    {
        QTest::addColumn<QString>("deps");
        QTest::addColumn<QString>("complaint");  // empty: the tree passes
        // Resources are read by path at run time: linked, never included.
        QTest::newRow("links what it includes") << QStringLiteral("voq_core\n  voq_resources") << QString();
        QTest::newRow("links one it does not include")
            << QStringLiteral("voq_core voq_frame") << QStringLiteral("links voq_frame, yet includes nothing of it");
        QTest::newRow("includes one it does not link")
            << QStringLiteral("voq_resources") << QStringLiteral("includes headers of voq_core, yet does not link it");
    }

    // The layer check also holds each library's DEPS to the libraries its sources include.
    void libraryLinks()
    {
        QFETCH(QString, deps);
        QFETCH(QString, complaint);
        QTemporaryDir tree;
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("core")));
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("tiles/common")));
        const auto write = [&tree](const QString &path, const QByteArray &text) {
            QFile file(tree.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(QStringLiteral("core/CMakeLists.txt"), "voq_library(voq_core QT Core Network)\n");
        write(QStringLiteral("core/a.h"), "#pragma once\n");
        write(QStringLiteral("tiles/common/CMakeLists.txt"),
              "# The DEPS below.\nvoq_library(voq_tiles_common QT Widgets DEPS " + deps.toUtf8() + ")\n");
        write(QStringLiteral("tiles/common/b.cpp"), "#include \"core/a.h\"\n#include \"tiles/common/b.h\"\n");
        QProcess check;
        check.start(QStringLiteral("python3"), {root + QStringLiteral("/scripts/check-layers"), tree.path()});
        QVERIFY(check.waitForFinished(-1));
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode(), complaint.isEmpty() ? 0 : 1);
        if (!complaint.isEmpty())
            QCOMPARE(out.trimmed(), QStringLiteral("tiles/common/CMakeLists.txt: ") + complaint);
    }
};

QTEST_GUILESS_MAIN(TestSetupScripts)
#include "tst_setupscripts.moc"
