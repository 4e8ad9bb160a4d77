#pragma once

// A tap at a point of the screen, pressed at `at` ms on the events' clock and released 40 ms
// later, handed to the window under the point as the window system hands a pointer's
// (QtTest's own clock set to the times first), so the machine's speed plays no part in
// whether two taps make a double tap.

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtTest>

// The press alone, to the window under the point; the window, for its release.
inline QWindow *pressAt(const QPoint &global, int at)
{
    QWindow *window = QGuiApplication::topLevelAt(global);
    if (!window)
        return nullptr;
    QTest::lastMouseTimestamp = at - 1;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    return window;
}

// The release of a press at the point, to the window that took it.
inline void releaseAt(QWindow *window, const QPoint &global, int at)
{
    QTest::lastMouseTimestamp = at - 1;
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
}

inline void tapAt(const QPoint &global, int at)
{
    const QPointer<QWindow> window = pressAt(global, at);
    QVERIFY2(window, "no window under the point");
    if (window)
        releaseAt(window, global, at + 40);
}
