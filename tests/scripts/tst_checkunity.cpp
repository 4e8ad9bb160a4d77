// scripts/check-unity on small trees of its own: the sources of a library that
// would meet badly in one unity batch, and those that may share a batch.

#include <QtTest>

namespace {

using Files = QMap<QString, QString>;

// Two libraries, lib/ and other/; lib/apart.cpp is compiled on its own.
Files baseTree()
{
    return {
        {QStringLiteral("cmake/VoqLibrary.cmake"),
         QStringLiteral("set(VOQ_UNITY_APART\n  lib/apart.cpp # compiled on its own\n)\n")},
        {QStringLiteral("lib/CMakeLists.txt"), QStringLiteral("voq_library(voq_lib QT Core)\n")},
        {QStringLiteral("other/CMakeLists.txt"), QStringLiteral("voq_library(voq_other QT Core)\n")},
        {QStringLiteral("lib/a.cpp"), QStringLiteral("namespace {\nint helper() { return 1; }\n} // namespace\n")},
    };
}

} // namespace

class TestCheckUnity : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("reported");

        // A second source of the library with the same helper: in one batch a call
        // binds to whichever the compiler prefers, or the batch fails to build.
        QTest::newRow("same helper in two sources")
            << Files{{QStringLiteral("lib/b.cpp"),
                      QStringLiteral("namespace {\nint helper(const char *) { return 2; }\n}\n")}}
            << 1 << QStringList{QStringLiteral("'helper'"), QStringLiteral("lib/a.cpp:2"), QStringLiteral("lib/b.cpp:2")};
        // A static at namespace scope is as file-local as the anonymous namespace.
        QTest::newRow("static helper against an anonymous one")
            << Files{{QStringLiteral("lib/b.cpp"), QStringLiteral("static int helper() { return 2; }\n")}} << 1
            << QStringList{QStringLiteral("lib/b.cpp:1")};
        // Types, constants after a lambda, aliases and plain enumerators are names too.
        QTest::newRow("type, constant, alias and enumerator")
            << Files{{QStringLiteral("lib/b.cpp"),
                      QStringLiteral("namespace {\nconst auto kTwice = [](int v) { return 2 * v; };\n"
                                     "struct Row { int helper; };\nusing Cell = int;\nenum Column { Name, Value };\n"
                                     "const int kLimit = 3;\n}\n")},
                     {QStringLiteral("lib/c.cpp"),
                      QStringLiteral("namespace {\nclass Row;\ntypedef long Cell;\nint Value = 0;\n"
                                     "constexpr char kLimit[] = \"x\";\n}\n")}}
            << 1
            << QStringList{QStringLiteral("'Row'"), QStringLiteral("'Cell'"), QStringLiteral("'Value'"),
                           QStringLiteral("'kLimit'")};
        // The same file-local name in a named namespace's anonymous one.
        QTest::newRow("inside a named namespace")
            << Files{{QStringLiteral("lib/b.cpp"), QStringLiteral("namespace Bus {\nnamespace {\nint crc = 0;\n}\n}\n")},
                     {QStringLiteral("lib/c.cpp"),
                      QStringLiteral("namespace Bus {\nnamespace {\nint crc() { return 0; }\n}\n}\n")}}
            << 1 << QStringList{QStringLiteral("'Bus::crc'")};
        // A using-directive at file level reaches every later source of the batch.
        QTest::newRow("using namespace at file level")
            << Files{{QStringLiteral("lib/b.cpp"), QStringLiteral("#include \"x.h\"\nusing namespace Bus;\n")}} << 1
            << QStringList{QStringLiteral("lib/b.cpp:2"), QStringLiteral("using namespace Bus")};

        // Names that stay inside one source: locals, members, comments and strings,
        // a source compiled on its own, and another library's source.
        QTest::newRow("no file-level clash")
            << Files{{QStringLiteral("lib/b.cpp"),
                      QStringLiteral("// int helper();\nnamespace {\nstruct Box\n{\n    int helper() const;\n};\n"
                                     "void use(int helper = 1) { using namespace Bus; int text = helper; }\n}\n"
                                     "int Box::helper() const { const char *s = \"namespace { int helper; }\"; "
                                     "return 0; }\n")},
                     {QStringLiteral("lib/apart.cpp"), QStringLiteral("namespace {\nint helper() { return 3; }\n}\n")},
                     {QStringLiteral("other/a.cpp"), QStringLiteral("namespace {\nint helper() { return 4; }\n}\n")}}
            << 0 << QStringList{};
    }

    // A clash or a file-level using-directive fails the check and names where it
    // stands; sources that can share a batch pass.
    void check()
    {
        QFETCH(Files, files);
        QFETCH(int, exitCode);
        QFETCH(QStringList, reported);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        Files all = baseTree();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            all.insert(it.key(), it.value());
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            const QString path = tree.filePath(it.key());
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value().toUtf8());
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("python3"),
                      {qEnvironmentVariable("VOQ_SOURCE_DIR") + QStringLiteral("/scripts/check-unity"), tree.path()});
        QVERIFY(process.waitForFinished(-1));
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(output));
        QVERIFY2(process.exitCode() == exitCode, qPrintable(output));
        for (const QString &text : reported)
            QVERIFY2(output.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + output));
        // Nothing but the named problems: a source compiled apart or of another
        // library is never reported.
        QVERIFY2(!output.contains(QStringLiteral("apart.cpp")) && !output.contains(QStringLiteral("other/")),
                 qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestCheckUnity)
#include "tst_checkunity.moc"
