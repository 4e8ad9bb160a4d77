#pragma once

#include "tests/support/virtuallan.h"
#include "tests/support/voqprocess.h"
#include "tests/support/xvfbdisplay.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <unistd.h>

// What an end-to-end run on the two-namespace LAN holds: the LAN, the real
// application and the screen it draws on, set up once per test program and
// taken down in the order that leaves nothing behind.
struct LanRun
{
    VirtualLan lan;
    VoqProcess app;
    XvfbDisplay screen;
    // The size of the X screen that startOn() started the application on.
    QSize screenSize;

    // Empty when the run can start, else why it cannot.
    QString setUp()
    {
        if (!app.prepare())
            return QStringLiteral("the application's folders cannot be prepared");
        QString error;
        return lan.up(&error) ? QString() : error;
    }

    void tearDown()
    {
        app.stop();
        screen.stop();
        lan.leave();
        lan.down();
    }

    // The application on an X screen of that size, Home shown, started anew when the screen
    // changes: "ok", or what failed.
    QByteArray startOn(const QSize &size)
    {
        if (screenSize == size)
            return "ok";
        app.stop();
        screen.stop();
        screenSize = QSize();
        const QString display = screen.start(&lan, VirtualLan::App, size);
        if (display.isEmpty())
            return "no X screen";
        if (!app.start(&lan, VirtualLan::App, display, true))
            return "the application did not start";
        const QByteArray home = shown("PageHome");
        if (home == "ok")
            screenSize = size;
        return home;
    }
    // Where the widget the path names lies on the screen; empty when it is not there.
    QRect rectOf(const QByteArray &path)
    {
        const QList<QByteArray> found = app.command("find " + path).split(' ');
        if (found.size() != 5 || found.at(0) != "ok")
            return QRect();
        return QRect(found.at(1).toInt(), found.at(2).toInt(), found.at(3).toInt(), found.at(4).toInt());
    }
    // The whole screen saved once it is at rest (slides and fades done) under the name.
    QByteArray grab(const char *name)
    {
        app.waitFor("drawn");
        return app.command("grab " + app.screenshotPath(QLatin1String(name)));
    }
    // What the snackbars of the window (its own and its pages') have said, kept since "keep-messages".
    QStringList snackbarTexts(const QByteArray &window = "MainWindow")
    {
        QStringList texts;
        for (int n = 0;; ++n) {
            const QByteArray answer = app.command("text " + window + "/QtMaterialSnackbar:" + QByteArray::number(n));
            if (!answer.startsWith("ok"))
                return texts;
            if (answer != "ok ")
                texts << QString::fromUtf8(answer.mid(3));
        }
    }
    // "ok", or the command with its answer, so that a failed comparison names the step.
    QByteArray step(const QByteArray &line)
    {
        const QByteArray answer = app.command(line);
        return answer == "ok" ? answer : line + " -> " + answer;
    }
    // "ok" once the widget is there, or the path with the last answer.
    QByteArray shown(const QByteArray &path)
    {
        const QByteArray answer = app.waitFor("find " + path);
        return answer.startsWith("ok") ? QByteArray("ok") : path + " -> " + answer;
    }
    // The steps in turn, each once the widget it names is there ("go" names none, and a
    // "find" only waits for it): "ok", or what the first that failed answered.
    QByteArray steps(const QList<QByteArray> &lines)
    {
        for (const QByteArray &line : lines) {
            if (!line.startsWith("go ")) {
                const QByteArray there = shown(line.split(' ').value(1));
                if (there != "ok")
                    return there;
            }
            if (line.startsWith("find "))
                continue;
            const QByteArray done = step(line);
            if (done != "ok")
                return done;
        }
        return "ok";
    }
};

// The first lines of a LAN test's initTestCase: the namespaces need root, and
// a run that cannot start fails with its reason.
#define VOQ_START_LAN_RUN(run)                                                                                   \
    do {                                                                                                        \
        if (geteuid() != 0)                                                                                     \
            QSKIP("network namespaces need root");                                                             \
        const QString lanError = (run).setUp();                                                                 \
        QVERIFY2(lanError.isEmpty(), qPrintable(lanError));                                                     \
    } while (false)
