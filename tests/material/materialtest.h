#pragma once

#include <QColor>
#include <QImage>

class QObject;
class QWidget;

// Runs every finite animation below root (root included), the ripples of the
// overlays below it among them, to its end, then lets the state machines take
// their next steps; repeats until none runs.
void finishAnimations(QObject* root);

// Lengthens every finite animation below root a thousandfold, so that a state in the
// middle of one can be looked at however slowly the machine runs.
void stretchAnimations(QObject* root);

// The widget and its children painted onto a transparent image, without any
// window background, so colours and alpha can be probed directly.
QImage renderWidget(QWidget* widget, const QColor& background = Qt::transparent);

// What the screen shows of widget, as the window paints it (graphics effects
// included, which rendering the widget alone leaves out).
QImage grabOnScreen(QWidget* widget);

// True when every channel (alpha included) differs by at most tolerance.
bool sameColor(const QColor& actual, const QColor& expected, int tolerance = 2);

// "#rrggbb/aa" for failure messages.
QByteArray describe(const QColor& color);

class QFont;
// Fonts equal in what the eye sees; a widget's font also lists its resolved
// family, which plain equality would count.
bool sameFont(const QFont& a, const QFont& b);
