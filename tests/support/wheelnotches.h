#pragma once

// Wheel notches over the middle of a scroll area's viewport, one event each, with the
// system's wheel setting at `lines` meanwhile (and as it was afterwards).

#include <QApplication>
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
