#pragma once

#include <functional>

class QEvent;
class QObject;

// For event handlers and event filters that emit, or call a base handler that
// emits: the handlers connected there may delete the widget (one opens a modal
// dialog, and the page rebuilds its tiles and rows meanwhile; another
// navigates). Runs `step` and tells whether `object` outlived it. When it did
// not, the event is accepted, so that Qt neither delivers it to the deleted
// object nor walks from it to its parents; the caller then touches nothing of
// the object and returns at once (an event filter returns true).
bool outlivesHandlers(QObject *object, QEvent *event, const std::function<void()> &step);
