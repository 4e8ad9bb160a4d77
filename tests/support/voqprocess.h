#pragma once

// The real application in end-to-end tests: a copy of the voq executable in an
// application directory of its own, with its own settings, started in its own
// IPC namespace (a killed run leaves no single-instance segment behind), off
// the LAN or in one side of a VirtualLan. Started with the test driver on, it
// takes commands on its standard input (see app/testdriver.h).

#include "tests/support/virtuallan.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class VoqProcess
{
public:
    VoqProcess() = default;
    ~VoqProcess();
    VoqProcess(const VoqProcess &) = delete;
    VoqProcess &operator=(const VoqProcess &) = delete;

    // Copies the executable (by default the one VOQ_APP names) into a fresh
    // temporary root's "app" folder; settings live in its "config".
    bool prepare(const QString &executable = qEnvironmentVariable("VOQ_APP"));
    QString rootPath() const { return m_root.path(); }
    QString applicationDirectory() const;
    // The database of the project "Home", the one a first start makes.
    QString databasePath() const;

    // Runs the application once, off the LAN and off screen, until its project
    // database is complete, then ends it.
    bool createProjectDatabase();

    // Starts it in a side of the LAN (none: in the test's own network). A
    // display (":N") puts it on that X server instead of off screen.
    bool start(const VirtualLan *lan = nullptr, VirtualLan::Side side = VirtualLan::App,
               const QString &display = QString(), bool driven = false);
    void stop();
    QProcess &process() { return m_process; }

    // With the test driver: sends one command and returns its answer line
    // (empty when none came in time). The limit only catches a hung
    // application: on a loaded machine a screen grab alone can take seconds.
    QByteArray command(const QByteArray &line, int timeoutMs = 60000);
    // Asks again, a tenth of a second apart, until the answer starts with "ok" or ten
    // seconds of asking have passed (pages and dialogs appear after their entry); the
    // last answer.
    QByteArray waitFor(const QByteArray &line);
    // Where a screenshot goes: VOQ_SCREENSHOT_DIR when set, to be looked at; else the
    // application's folder.
    QByteArray screenshotPath(const QString &name) const;

private:
    QTemporaryDir m_root;
    QString m_program;
    QProcess m_process;
    // The next answer line, or none when the time ran out or the application ended.
    std::optional<QByteArray> readAnswer(int timeoutMs);

    QByteArray m_output;
    int m_unanswered = 0;
};
