#pragma once

// A tap at a point of the screen, pressed at `at` ms on the events' clock and released 40 ms
// later, handed to the window under the point as the window system hands a pointer's
// (QtTest's own clock set to the times first), so the machine's speed plays no part in
// whether two taps make a double tap.

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtTest>

inline void tapAt(const QPoint &global, int at)
{
    const QPointer<QWindow> window = QGuiApplication::topLevelAt(global);
    QVERIFY2(window, "no window under the point");
    const QPoint local = window->mapFromGlobal(global);
    QTest::lastMouseTimestamp = at - 1;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
    QTest::lastMouseTimestamp = at + 39;
    if (window)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local);
}
