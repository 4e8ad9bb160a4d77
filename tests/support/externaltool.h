#pragma once

// Runs an outside program (python3, unzip ...) so that tests can check files
// with a reader that is not ours. The tools come with scripts/setup.sh.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the program to its end; true when it exited with status 0. Standard
// output goes to output, standard error to the test log on failure. The time
// limit only guards against a hung tool: a loaded machine can take long.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
             int timeoutMs = 120000);

// Runs a Python 3 script given as text, with the arguments after it.
bool runPython(const QString &script, const QStringList &arguments, QByteArray *output = nullptr);
