/*
 * Runs a private copy of the application as a child process and exchanges single lines with it
 * over its standard streams. prepare() has to succeed first, as it builds the folders and sets the
 * program path that start() launches. command() and readAnswer() share the buffered output and the
 * count of owed answers, which start() resets for each run.
 */
#include "tests/support/voqprocess.h"

#include "tests/support/sqlitetool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

VoqProcess::~VoqProcess()
{
    stop();
}

bool VoqProcess::prepare(const QString &executable)
{
    if (!m_root.isValid())
        return false;
    m_program = m_root.filePath(QStringLiteral("app/voq"));
    // QFile::copy does not overwrite, so a second prepare() on the same object returns false.
    if (!QDir().mkpath(m_root.filePath(QStringLiteral("app"))) || !QDir().mkpath(m_root.filePath(QStringLiteral("config")))
        || !QFile::copy(executable, m_program))
        return false;
    return QFile(m_program).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

QString VoqProcess::applicationDirectory() const
{
    return m_root.filePath(QStringLiteral("app"));
}

QString VoqProcess::databasePath() const
{
    return m_root.filePath(QStringLiteral("app/database/Home/Home.db3"));
}

bool VoqProcess::createProjectDatabase()
{
    if (!start())
        return false;
    // The version row is the last thing start-up writes into a new file.
    bool complete = false;
    // Up to 200 pauses of 100 ms, 20 seconds plus the queries; an application that ends early ends
    // the wait too.
    for (int i = 0; i < 200 && !complete && m_process.state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        complete = QFile::exists(databasePath())
            && sqliteRead(databasePath(), QStringLiteral("select count(*) from tbl_version")) == QLatin1String("1");
    }
    stop();
    // At rest, as a closed application leaves it: the killed one left its write-ahead log.
    return complete && sqliteRun(databasePath(), QStringLiteral("pragma journal_mode = delete"));
}

bool VoqProcess::start(const VirtualLan *lan, VirtualLan::Side side, const QString &display, bool driven)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    if (driven)
        environment.insert(QStringLiteral("VOQ_TEST_DRIVER"), QStringLiteral("stdin"));
    m_output.clear();
    m_unanswered = 0;
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Same IPC namespace as the X server: in a private one the server cannot map the
    // application's shared-memory images, and every repaint crosses the socket instead.
    if (lan)
        m_process.start(QStringLiteral("ip"), lan->command(side, m_program, {}));
    else
        m_process.start(m_program, QStringList());
    // With a LAN this only tells that the ip tool started, not that the application behind it did.
    return m_process.waitForStarted(10000);
}

void VoqProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

// At most one answer is ever owed, since nothing is sent until the debt is cleared. If A times
// out, the count is 1 and the next call, B, first reads and drops A's answer; should that fail
// too, B is not written and the count stays 1. Either wait may take the whole timeoutMs.
QByteArray VoqProcess::command(const QByteArray &line, int timeoutMs)
{
    // The driver answers every line in order: answers still owed to commands that timed
    // out come first, and belong to them, not to this one.
    for (; m_unanswered > 0; --m_unanswered) {
        if (!readAnswer(timeoutMs))
            return QByteArray();
    }
    m_process.write(line + '\n');
    const std::optional<QByteArray> answer = readAnswer(timeoutMs);
    if (!answer) {
        ++m_unanswered;
        return QByteArray();
    }
    return *answer;
}

QByteArray VoqProcess::waitFor(const QByteArray &line)
{
    QByteArray answer;
    for (int i = 0; i < 100; ++i) {
        answer = command(line);
        if (answer.startsWith("ok"))
            break;
        QTest::qWait(100);
    }
    return answer;
}

QByteArray VoqProcess::screenshotPath(const QString &name) const
{
    // Without the variable the picture lands in the temporary root, which goes when this object
    // does.
    const QString folder = qEnvironmentVariable("VOQ_SCREENSHOT_DIR", rootPath());
    return QDir(folder).filePath(name + QStringLiteral(".png")).toUtf8();
}

std::optional<QByteArray> VoqProcess::readAnswer(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    int end;
    while ((end = m_output.indexOf('\n')) < 0) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || m_process.state() != QProcess::Running)
            return std::nullopt;
        m_process.waitForReadyRead(qMin(left, 100));
        m_output += m_process.readAllStandardOutput();
    }
    const QByteArray answer = m_output.left(end);
    // Takes the line break off as well; whatever follows it stays buffered as the start of the
    // next answer.
    m_output.remove(0, end + 1);
    return answer;
}
