/*
 * Starts a child process, waits a bounded time for it to start and to end, and turns any failure
 * into false plus a warning in the log. The Python runner goes through the same function twice,
 * once to find the interpreter and then to run the script.
 */
#include "externaltool.h"

#include <QDebug>
#include <QProcess>

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        qWarning() << program << "did not start:" << process.errorString();
        return false;
    }
    // A tool that reads standard input gets an end of file here instead of waiting until the time
    // limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        qWarning() << program << "did not finish in time";
        process.kill();
        // Reaps the killed child before the QProcess is destroyed.
        process.waitForFinished();
        return false;
    }
    // Filled before the status is judged, so a caller gets the output of a failed run too.
    if (output)
        *output = process.readAllStandardOutput();
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning() << program << "failed:" << process.readAllStandardError();
    return ok;
}

bool runPython(const QString &script, const QStringList &arguments, QByteArray *output)
{
    // Version managers put slow wrapper scripts first on the PATH; ask once for
    // the interpreter itself.
    static QString interpreter;
    // A failed lookup leaves this empty, so the next call asks again.
    if (interpreter.isEmpty()) {
        QByteArray path;
        if (!runTool(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")}, &path))
            return false;
        interpreter = QString::fromLocal8Bit(path).trimmed();
    }
    return runTool(interpreter, QStringList{QStringLiteral("-c"), script} + arguments, output);
}
