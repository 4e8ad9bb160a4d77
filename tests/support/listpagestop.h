#pragma once

// A list page's long work (an export, a deletion) in the real application,
// held by the test driver and ended by the user: what the page's labels say,
// and the application ended by Exit or SIGTERM.

#include "tests/support/voqprocess.h"

#include <QByteArray>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

// The texts of the page's visible labels, in the driver's order.
inline QStringList visibleLabelTexts(VoqProcess &app, const QByteArray &page)
{
    QStringList texts;
    for (int i = 0;; ++i) {
        const QByteArray answer = app.command("text " + page + "/QtMaterialLabel:" + QByteArray::number(i));
        if (!answer.startsWith("ok"))
            return texts;
        texts << QString::fromUtf8(answer.mid(3));
    }
}

// Ends the application by the menu bar's Exit ("Exit") or by SIGTERM, and waits
// for it: true once it has ended as by Exit, with exit code 0.
inline bool endApplication(VoqProcess &app, const QByteArray &how)
{
    QProcess &process = app.process();
    if (how == "Exit") {
        if (app.command("click MenuBar/QtMaterialIconButton:0") != "ok")
            return false;
    } else if (::kill(pid_t(process.processId()), SIGTERM) != 0) {
        return false;
    }
    // Only a hung application is caught here.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
