#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QComboBox;
class QSocketNotifier;
class QPoint;
class QWidget;

// A way for end-to-end tests to drive the running application as a user
// would. Only when the environment holds VOQ_TEST_DRIVER=stdin does the
// application read commands, one per line, from its standard input, which
// only the process that started it can write; each command is answered with
// one line on standard output:
//   go <id>|<name>|<prm1>|<prm2>   asks for a page over the signal bus, once answered (so a
//                                  page behind the settings lock can have its unlock worked)
//   find <path>                    "ok x y width height" (global) or "missing"
//   click <path>                   a left click at the middle of the part of the
//                                  widget in view, delivered to the widget under it
//                                  as the mouse would; an error when none of it is in
//                                  view (scrolled away, or outside its window); answered
//                                  before it is delivered, so a click that opens a modal
//                                  dialog leaves the driver free to work the dialog
//   scroll <path>                  turns the mouse wheel over the scroll areas that
//                                  hide the widget's middle until it is in view
//   wheel <path> <notches>         turns the mouse wheel over the middle of the part of the
//                                  widget in view, a notch (one event) at a time, down the
//                                  content (negative: up), for the innermost scroll area
//                                  there; "ok <px>": how far its vertical bar moved
//   type <path> <text>             gives the widget the focus and presses a key for each
//                                  character of the text (spaces too), as the keyboard would;
//                                  an error when the widget is out of view or disabled
//   press <path> <x> <y>           the left button pressed at that point of the widget (its
//                                  own coordinates), delivered to the widget under it
//   move <path> <x> <y>            the pointer moved there with the button held, delivered
//                                  to the widget that took the press (as the mouse's grab
//                                  does), or else to the widget under the point
//   release <path> <x> <y>         the left button released there, to the same widget
//                                  (press, move and release are answered before they are
//                                  delivered, like a click, and may lie outside the widget)
//   double-tap <path> <ms> [<dx> <dy>]
//                                  two taps (press and release) at the middle of the part of
//                                  the widget in view, the second pressed <ms> after the
//                                  first by the events' own timestamps and <dx> <dy> pixels
//                                  off it (0 0 when left out), as a finger lands it; each goes
//                                  the window system's way (modality, double clicks) to the
//                                  window that lies under the point when it comes, so the
//                                  second lands beneath a dialog the first closed; answered
//                                  before they are delivered, like a click
//   drawn                          "ok" once pending events are handled and no animation
//                                  that ends by itself still runs ("busy ..." before), so a
//                                  screenshot shows the screen at rest (press ripples have no
//                                  parent to be found by and are not waited for)
//   grab <file>                    saves the whole screen as a picture
//   screen                         "ok <width> <height>": the screen's size in the
//                                  application's pixels (its scale factor applied)
//   text <path>                    "ok <text>": what a label, line edit, button or combo box
//                                  shows, or the message a snackbar shows
//   pick <path> <entry>            selects the entry with that text (spaces too) in a combo
//                                  box as the keyboard would, one arrow key per step, so its
//                                  signals see each step; an error when the widget is no
//                                  combo box, out of view or disabled, or has no such entry
//   key <path> <name>              gives the widget the focus and presses one named key
//                                  ("Return", "Escape", "Tab" ...) as the keyboard would;
//                                  what the widget leaves goes on to its parents; answered
//                                  before it is delivered, like a click
//   stall                          holds the GUI thread in one blocking call, as an X server
//                                  that stopped answering would, until the next line comes
//                                  (that line is then read as a command); answered before
//                                  it stalls, so the test knows the thread is stuck
//   hold-import <n>                the imports of received projects that follow wait, on
//                                  their own thread, once they have unpacked (0) or checked
//                                  and named n projects, until they are stopped (the dialog
//                                  closed, the application ended)
//   hold-import unpacking <n>      the same, once n pieces (64 KiB each) of a file are unpacked
//   hold-import placed|listed|clearing
//                                  the imports that follow stop for good once their projects
//                                  are under their names but not listed (the GUI thread stuck),
//                                  once they are listed, or as what an import made is removed
//                                  (at the latest as the application ends): for a test that
//                                  kills the application there
//   import-held                    "ok" once an import waits there, "no" before
//   keep-messages                  the snackbars that exist now keep each message they show
//                                  on screen for a day, so that a screenshot can catch it
//   say <count> <text>             the text, repeated to count characters, told to the user
//                                  as the application's own messages are (signalsInformation)
//   hold-export <n>                the exports of the Log and Message pages that follow wait,
//                                  on their own thread, once they have read n rows, until they
//                                  are stopped (the page left, the application ended)
//   export-held                    "ok" once an export waits there, "no" before
//   hold-delete <n>                the deletions of the Log and Message pages that follow wait,
//                                  on their own thread between two pieces, once they have
//                                  deleted n rows or more, until they are stopped (the page
//                                  left, the application ended)
//   delete-held                    "ok" once a deletion waits there, "no" before
//   hold-pack <n>                  the packs of projects for sending that follow wait, on
//                                  their own thread, once they have written n entries of the
//                                  archive, until they are stopped (the dialog closed, the
//                                  application stopped)
//   pack-held                      "ok" once a pack waits there, "no" before
//   read-batch-ms <n>              the bus link's read batches end after n ms of delivery
//                                  (5 by default) or at their count of frames, whichever
//                                  comes first
// A path names a visible widget by its class steps from the windows down, each
// "Class" or "Class:n" for the n-th (from 0) visible one below the step
// before, e.g. "PageRoomOperate/LightItem:1".
class TestDriver : public QObject
{
    Q_OBJECT

public:
    // Starts reading commands when the environment asks for it.
    static void installIfAsked();
    // The answer to one command line (without its line end).
    static QByteArray run(const QByteArray &line);

private:
    TestDriver();

    void readCommands();
    // The answer to one command; a click is left in `action`, to be done once answered.
    static QByteArray prepare(const QByteArray &line, std::function<void()> &action);
    static QWidget *find(const QByteArray &path);
    static void click(QWidget *widget);
    static void type(QWidget *widget, const QString &text);
    static void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers);
    // Makes the widget's window active (waiting for the display to say so) and gives it the focus.
    static void focusForKeys(QWidget *widget);
    // Press, move or release of the left button at a point of the widget.
    static void pointer(const QByteArray &command, QWidget *widget, const QPoint &at);
    // Two taps at the widget's middle, the second pressed `gapMs` after the first and `off` from it.
    static void doubleTap(QWidget *widget, int gapMs, const QPoint &off);
    static bool scrollIntoView(QWidget *widget);
    // Wheel notches over the widget's middle; how far the scroll area under it moved.
    static int turnWheel(QWidget *widget, int notches);
    // Arrow keys to the entry; false when they stop short of it.
    static bool pick(QComboBox *list, int entry);

    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};
