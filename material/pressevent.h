#pragma once

class QEvent;

// Whether the event presses a mouse button (or a finger) down, for a handler that acts on
// the press. Qt hands a press that follows the last one within the double-click interval
// and distance on as a double click, not as a press: a handler that took presses alone
// lost the second of two quick taps (a light tapped on and at once off stayed on).
bool isPress(const QEvent *event);
