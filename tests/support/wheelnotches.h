#pragma once

// Wheel notches over the middle of a scroll area's viewport, one event each, with the
// system's wheel setting at `lines` meanwhile (and as it was afterwards).

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

// Down the content for a positive count (a notch towards the user), up for a negative one.
inline void turnWheelNotches(QWidget *viewport, int notches, int lines)
{
    const int linesBefore = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(lines);
    for (int i = 0; i < qAbs(notches); ++i) {
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QApplication::setWheelScrollLines(linesBefore);
}

// The cases of a list whose notch moves the rows of the system's wheel setting: the setting,
// the first row whole in view before, the notches (negative: up) and the first row whole in
// view after.
inline void addWheelNotchRows()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("top");
    QTest::newRow("a notch down: three rows") << 3 << 0 << 1 << 3;
    QTest::newRow("two notches up: six rows") << 3 << 100 << -2 << 94;
    QTest::newRow("a setting of one row") << 1 << 0 << 1 << 1;
    QTest::newRow("a setting of five rows") << 5 << 0 << 2 << 10;
}
