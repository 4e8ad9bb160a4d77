#include "app/testdriver.h"

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listdelete.h"
#include "energy_logs_messages/listexport.h"
#include "material/qtmaterialsnackbar.h"
#include "storage/projectimport.h"
#include "storage/projectpack.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPixmap>
#include <QScreen>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <atomic>

#include <cerrno>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

// The window system's entry for a mouse event, the one QtTest's pointer functions use.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// An import held by "hold-import" waits on its thread.
std::atomic<bool> s_importHeld{false};
// So does an export held by "hold-export".
std::atomic<bool> s_exportHeld{false};
// So does a pack held by "hold-pack".
std::atomic<bool> s_packHeld{false};
// So does a deletion held by "hold-delete".
std::atomic<bool> s_deleteHeld{false};

// The step and count of a "hold-import" argument (count -1: the first time the step comes).
bool importHold(const QByteArray &argument, ImportStep &step, int &count)
{
    const QList<QByteArray> words = argument.split(' ');
    bool ok = false;
    count = words.value(words.size() - 1).toInt(&ok);
    if (words.size() == 1 && ok && count >= 0) {
        step = count == 0 ? ImportStep::Unpacked : ImportStep::Staged;
        return true;
    }
    if (words.size() == 2 && words.first() == "unpacking" && ok && count > 0) {
        step = ImportStep::Unpacking;
        return true;
    }
    static const QList<QPair<QByteArray, ImportStep>> kStuck{
        {"placed", ImportStep::Placed}, {"listed", ImportStep::Listed}, {"clearing", ImportStep::Clearing}};
    for (const auto &stuck : kStuck) {
        if (argument == stuck.first) {
            step = stuck.second;
            count = -1;
            return true;
        }
    }
    return false;
}

// The n-th visible widget of the class at or below the roots, depth first in child order.
QWidget *nthVisible(const QList<QWidget *> &roots, const QByteArray &className, int n)
{
    for (QWidget *root : roots) {
        QList<QWidget *> candidates{root};
        candidates += root->findChildren<QWidget *>();
        for (QWidget *widget : qAsConst(candidates)) {
            if (widget->isVisible() && widget->inherits(className.constData()) && n-- == 0)
                return widget;
        }
    }
    return nullptr;
}

// The part of the widget that its ancestors leave in view, in the widget's coordinates:
// whatever lies outside a parent (a scroll area's viewport, the window) is not on screen.
QRect rectInView(const QWidget *widget)
{
    QRect rect = widget->rect();
    QPoint offset;
    for (const QWidget *w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        rect &= w->parentWidget()->rect().translated(-offset);
    }
    return rect;
}

// The innermost scroll area whose viewport cuts the widget off, or nullptr.
QAbstractScrollArea *clippingScrollArea(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        if (!area || area->viewport() != w)
            continue;
        const QRect inViewport(widget->mapTo(w, QPoint(0, 0)), widget->size());
        if (!w->rect().contains(inViewport.center()))
            return area;
    }
    return nullptr;
}

// Animations that will end by themselves and still run (those that loop for ever,
// such as a spinner or a focus pulse, never end and so are not waited for).
int endingAnimations()
{
    QList<QObject *> roots{qApp};
    for (QWidget *window : QApplication::topLevelWidgets())
        roots.append(window);
    int running = 0;
    for (QObject *root : roots) {
        for (QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>()) {
            if (animation->state() != QAbstractAnimation::Running)
                continue;
            bool endless = false;
            for (QAbstractAnimation *a = animation; a && !endless; a = a->group())
                endless = a->loopCount() < 0;
            if (!endless)
                ++running;
        }
    }
    return running;
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global)
{
    const QPoint local = target->mapFromGlobal(global);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A tap of the left button at a point of the screen, pressed at `at` ms and released 40 ms
// later, through the window system's path as a pointer's: the press meets modality and
// double clicks, and goes to the window under the point (none: nowhere).
void tapAt(const QPoint &global, int at)
{
    const QPointer<QWindow> window = QGuiApplication::topLevelAt(global);
    if (!window)
        return;
    const QPointF local = window->mapFromGlobal(global);
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, at);
    // The release goes where the press went, as the pointer's grab keeps it.
    if (window)
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, at + 40);
}

// The widget that took the last press, as the mouse's implicit grab keeps it.
QPointer<QWidget> s_grabber;

// Blocks until standard input has something to read (or is closed), and reads none of it.
void waitForInput()
{
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    while (::poll(&input, 1, -1) < 0 && errno == EINTR) {
    }
}

} // namespace

void TestDriver::installIfAsked()
{
    if (qgetenv("VOQ_TEST_DRIVER") == "stdin")
        new TestDriver;
}

TestDriver::TestDriver()
    : QObject(qApp)
{
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestDriver::readCommands);
}

void TestDriver::readCommands()
{
    char buffer[1024];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // The test closed its end: nothing more will come.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, int(got));
    int end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        std::function<void()> action;
        const QByteArray answer = prepare(line, action) + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
        // A click is answered before it is delivered: one that opens a modal dialog returns
        // only once the dialog is closed, and the test drives the dialog meanwhile.
        if (action)
            action();
    }
}

QByteArray TestDriver::run(const QByteArray &line)
{
    std::function<void()> action;
    const QByteArray answer = prepare(line, action);
    if (action)
        action();
    return answer;
}

QByteArray TestDriver::prepare(const QByteArray &line, std::function<void()> &action)
{
    const int space = line.indexOf(' ');
    const QByteArray command = space < 0 ? line : line.left(space);
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
    if (command == "go") {
        const QList<QByteArray> fields = argument.split('|');
        if (fields.size() != 4)
            return "error go needs id|name|prm1|prm2";
        // Answered first, as a click: a page behind the settings lock opens the unlock dialog modally.
        action = [fields] {
            emit g_broadcastSocket.signalsPageIdChanged(QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1)),
                                                        QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3)));
        };
        return "ok";
    }
    if (command == "find" || command == "click" || command == "scroll") {
        QWidget *widget = find(argument);
        if (!widget)
            return "missing";
        if (command == "click") {
            // A click where nobody can see the widget would reach it only through the driver.
            if (rectInView(widget).isEmpty())
                return "error the widget is out of view";
            action = [target = QPointer<QWidget>(widget)] {
                if (target)
                    click(target);
            };
            return "ok";
        }
        if (command == "scroll")
            return scrollIntoView(widget) ? "ok" : "error the widget cannot be scrolled into view";
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return QByteArray("ok ") + QByteArray::number(rect.x()) + ' ' + QByteArray::number(rect.y()) + ' '
            + QByteArray::number(rect.width()) + ' ' + QByteArray::number(rect.height());
    }
    // "<path> <n>" (and the whole numbers of `more`, when it is given): the widget, in view,
    // and the numbers; else the answer.
    const auto widgetAndNumber = [&command, &argument](QWidget *&widget, int &number,
                                                       QPoint *more = nullptr) -> QByteArray {
        QList<QByteArray> fields = argument.split(' ');
        if (more && fields.size() == 4) {
            bool xOk = false;
            bool yOk = false;
            *more = QPoint(fields.at(2).toInt(&xOk), fields.at(3).toInt(&yOk));
            if (!xOk || !yOk)
                return "error " + command + " needs a path, a whole number and two more";
            fields = fields.mid(0, 2);
        }
        bool ok = false;
        number = fields.value(1).toInt(&ok);
        if (fields.size() != 2 || !ok)
            return "error " + command + " needs a path and a whole number";
        widget = find(fields.at(0));
        if (!widget)
            return "missing";
        if (rectInView(widget).isEmpty())
            return "error the widget is out of view";
        return QByteArray();
    };
    if (command == "wheel") {
        QWidget *widget = nullptr;
        int notches = 0;
        const QByteArray refused = widgetAndNumber(widget, notches);
        return refused.isEmpty() ? "ok " + QByteArray::number(turnWheel(widget, notches)) : refused;
    }
    if (command == "type") {
        // The path ends at the first space; everything after it is the text, spaces included.
        const int gap = argument.indexOf(' ');
        if (gap < 0)
            return "error type needs a path and a text";
        QWidget *widget = find(argument.left(gap));
        if (!widget)
            return "missing";
        if (rectInView(widget).isEmpty())
            return "error the widget is out of view";
        if (!widget->isEnabled())
            return "error the widget is disabled";
        type(widget, QString::fromUtf8(argument.mid(gap + 1)));
        return "ok";
    }
    if (command == "press" || command == "move" || command == "release") {
        const QList<QByteArray> fields = argument.split(' ');
        bool xOk = false;
        bool yOk = false;
        const QPoint at(fields.value(1).toInt(&xOk), fields.value(2).toInt(&yOk));
        if (fields.size() != 3 || !xOk || !yOk)
            return "error " + command + " needs a path, x and y";
        QWidget *widget = find(fields.at(0));
        if (!widget)
            return "missing";
        action = [command, target = QPointer<QWidget>(widget), at] {
            if (target)
                pointer(command, target, at);
        };
        return "ok";
    }
    if (command == "double-tap") {
        // The second tap may land off the first by dx dy, as a finger's does.
        QWidget *widget = nullptr;
        int gap = 0;
        QPoint off;
        const QByteArray refused = widgetAndNumber(widget, gap, &off);
        if (!refused.isEmpty())
            return refused;
        if (gap < 0)
            return "error the gap cannot be negative";
        action = [target = QPointer<QWidget>(widget), gap, off] {
            if (target)
                doubleTap(target, gap, off);
        };
        return "ok";
    }
    if (command == "text") {
        QWidget *widget = find(argument);
        if (!widget)
            return "missing";
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *snackbar = qobject_cast<QtMaterialSnackbar *>(widget))
            text = snackbar->messages().value(0);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            text = combo->currentText();
        else
            return "error the widget shows no text";
        return "ok " + text.toUtf8();
    }
    if (command == "drawn") {
        QApplication::processEvents();
        const int running = endingAnimations();
        return running == 0 ? QByteArray("ok") : "busy " + QByteArray::number(running) + " animations";
    }
    if (command == "screen") {
        const QRect screen = QApplication::primaryScreen()->geometry();
        return "ok " + QByteArray::number(screen.width()) + ' ' + QByteArray::number(screen.height());
    }
    if (command == "grab") {
        QApplication::processEvents();
        const bool saved = QApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(argument));
        return saved ? "ok" : "error the picture was not saved";
    }
    if (command == "pick") {
        // The path ends at the first space; everything after it is the entry's text.
        const int gap = argument.indexOf(' ');
        if (gap < 0)
            return "error pick needs a path and an entry";
        QWidget *widget = find(argument.left(gap));
        if (!widget)
            return "missing";
        auto *list = qobject_cast<QComboBox *>(widget);
        if (!list)
            return "error the widget is no combo box";
        if (rectInView(widget).isEmpty())
            return "error the widget is out of view";
        if (!widget->isEnabled())
            return "error the widget is disabled";
        const int entry = list->findText(QString::fromUtf8(argument.mid(gap + 1)));
        if (entry < 0)
            return "error no such entry";
        return pick(list, entry) ? "ok" : "error the entry cannot be reached";
    }
    if (command == "key") {
        const int gap = argument.indexOf(' ');
        if (gap < 0)
            return "error key needs a path and a key name";
        QWidget *widget = find(argument.left(gap));
        if (!widget)
            return "missing";
        if (rectInView(widget).isEmpty())
            return "error the widget is out of view";
        if (!widget->isEnabled())
            return "error the widget is disabled";
        const QKeySequence sequence = QKeySequence::fromString(QString::fromUtf8(argument.mid(gap + 1)));
        if (sequence.count() != 1 || sequence[0] == Qt::Key_unknown)
            return "error no such key";
        const int combined = sequence[0];
        action = [target = QPointer<QWidget>(widget), combined] {
            if (target)
                pressKey(target, combined & ~int(Qt::KeyboardModifierMask),
                         Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask)));
        };
        return "ok";
    }
    if (command == "stall") {
        action = waitForInput;
        return "ok";
    }
    if (command == "hold-import") {
        ImportStep step = ImportStep::Staged;
        int count = 0;
        if (!importHold(argument, step, count))
            return "error no such step";
        s_importHeld = false;
        setImportStepHook([step, count](ImportStep reached, int at, const std::atomic<bool> &cancel) {
            if (reached != step || (at != count && count >= 0))
                return;
            s_importHeld = true;
            // The steps on the GUI thread, and the clearing, hold for good: only a kill ends them.
            while (!cancel)
                QThread::msleep(1);
        });
        return "ok";
    }
    if (command == "hold-export" || command == "hold-pack") {
        bool ok = false;
        const int step = argument.toInt(&ok);
        // A pack counts the entries it has written; it is held after one at the earliest.
        if (!ok || step < (command == "hold-pack" ? 1 : 0))
            return "error no such step";
        std::atomic<bool> &held = command == "hold-export" ? s_exportHeld : s_packHeld;
        held = false;
        // Both take the steps done so far and the flag that ends the wait.
        const auto hold = [step, &held](int done, const std::atomic<bool> &cancel) {
            if (done != step)
                return;
            held = true;
            while (!cancel)
                QThread::msleep(1);
        };
        if (command == "hold-export")
            setListExportStepHook(hold);
        else
            setPackStepHook(hold);
        return "ok";
    }
    if (command == "hold-delete") {
        bool ok = false;
        const int rows = argument.toInt(&ok);
        if (!ok || rows < 0)
            return "error no such step";
        s_deleteHeld = false;
        // A piece ends early for time: the first step at or past the count holds.
        setListDeleteStepHook([rows](int deleted, const std::atomic<bool> &cancel) {
            if (deleted < rows)
                return;
            s_deleteHeld = true;
            while (!cancel)
                QThread::msleep(1);
        });
        return "ok";
    }
    if (command == "delete-held")
        return s_deleteHeld ? "ok" : "no";
    if (command == "import-held")
        return s_importHeld ? "ok" : "no";
    if (command == "keep-messages") {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *snackbar = qobject_cast<QtMaterialSnackbar *>(widget))
                snackbar->setAutoHideDuration(24 * 3600 * 1000);
        }
        return "ok";
    }
    if (command == "say") {
        const int gap = argument.indexOf(' ');
        bool ok = false;
        const int count = argument.left(gap).toInt(&ok);
        const QString text = QString::fromUtf8(argument.mid(gap + 1));
        if (gap < 0 || !ok || count < 0 || text.isEmpty())
            return "error say needs a count and a text";
        emit g_broadcastSocket.signalsInformation(text.repeated(count / text.size() + 1).left(count));
        return "ok";
    }
    if (command == "read-batch-ms") {
        bool ok = false;
        const int ms = argument.toInt(&ok);
        if (!ok || ms < 0)
            return "error read-batch-ms needs a count of milliseconds";
        g_broadcastSocket.setReadBatchMs(ms);
        return "ok";
    }
    if (command == "export-held")
        return s_exportHeld ? "ok" : "no";
    if (command == "pack-held")
        return s_packHeld ? "ok" : "no";
    return "error unknown command";
}

QWidget *TestDriver::find(const QByteArray &path)
{
    QList<QWidget *> roots;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            roots << window;
    }
    QWidget *found = nullptr;
    for (const QByteArray &step : path.split('/')) {
        const int colon = step.indexOf(':');
        const QByteArray className = colon < 0 ? step : step.left(colon);
        const int index = colon < 0 ? 0 : step.mid(colon + 1).toInt();
        found = nthVisible(roots, className, index);
        if (!found)
            return nullptr;
        roots = found->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return found;
}

void TestDriver::click(QWidget *widget)
{
    // The middle of what is in view, where a user would press.
    const QPoint centre = rectInView(widget).center();
    const QPoint global = widget->mapToGlobal(centre);
    QWidget *target = widget->childAt(centre);
    if (!target)
        target = widget;
    // A press may open a modal dialog under which the page rebuilds the widget:
    // no release then goes to where it was.
    const QPointer<QWidget> pressed(target);
    sendMouse(target, QEvent::MouseButtonPress, global);
    if (pressed)
        sendMouse(pressed, QEvent::MouseButtonRelease, global);
}

void TestDriver::pointer(const QByteArray &command, QWidget *widget, const QPoint &at)
{
    const QPoint global = widget->mapToGlobal(at);
    QWidget *under = widget->childAt(at);
    if (!under)
        under = widget;
    if (command == "press") {
        s_grabber = under;
        const QPoint local = under->mapFromGlobal(global);
        QMouseEvent event(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &event);
        return;
    }
    QWidget *target = s_grabber ? s_grabber.data() : under;
    const QPoint local = target->mapFromGlobal(global);
    if (command == "move") {
        QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return;
    }
    s_grabber = nullptr;
    QMouseEvent event(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TestDriver::doubleTap(QWidget *widget, int gapMs, const QPoint &off)
{
    // Taps of separate commands lie far apart on this clock, so they never make a double click.
    static int s_clock = 0;
    s_clock += 100000;
    const QPoint global = widget->mapToGlobal(rectInView(widget).center());
    tapAt(global, s_clock);
    tapAt(global + off, s_clock + gapMs);
}

void TestDriver::type(QWidget *widget, const QString &text)
{
    focusForKeys(widget);
    // A composite field types into the editor it hands its focus to.
    QWidget *target = widget->focusProxy() ? widget->focusProxy() : widget;
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void TestDriver::focusForKeys(QWidget *widget)
{
    // Keys reach the active window only, and a window learns that it is active from the
    // display a moment after asking: until then the widget has no focus, and what watches
    // its focus (a file dialog clearing a stale selection as the name is typed) does not run.
    QWidget *window = widget->window();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    widget->setFocus(Qt::OtherFocusReason);
}

void TestDriver::pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    focusForKeys(widget);
    QWidget *target = widget->focusProxy() ? widget->focusProxy() : widget;
    // Sent through the application, so a key the widget ignores goes on to its parents.
    const QPointer<QWidget> pressed(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    if (!pressed)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(pressed, &release);
}

bool TestDriver::scrollIntoView(QWidget *widget)
{
    // The wheel turned over each scroll area that hides the widget's middle, a notch at a time,
    // until the middle shows or the area will move no further.
    // Which way a notch moves a bar is the style's and the platform's business: a notch that
    // went the wrong way turns the wheel the other way from then on.
    int turn[2] = {1, 1};
    bool turnedAtEnd[2] = {false, false};
    while (QAbstractScrollArea *area = clippingScrollArea(widget)) {
        QWidget *viewport = area->viewport();
        const QPoint middle = widget->mapTo(viewport, widget->rect().center());
        const bool sideways = middle.x() < 0 || middle.x() >= viewport->width();
        const bool back = sideways ? middle.x() < 0 : middle.y() < 0;
        QScrollBar *bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
        const int before = bar->value();
        const int notch = (back ? 120 : -120) * turn[sideways];
        const QPoint delta = sideways ? QPoint(notch, 0) : QPoint(0, notch);
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        const int moved = bar->value() - before;
        if (moved == 0) {
            // At the end of the bar, or the wheel went into it the wrong way: once the other way.
            if (turnedAtEnd[sideways])
                return false;
            turnedAtEnd[sideways] = true;
            turn[sideways] = -turn[sideways];
        } else if ((moved < 0) != back) {
            turn[sideways] = -turn[sideways];
        }
    }
    return !rectInView(widget).isEmpty();
}

int TestDriver::turnWheel(QWidget *widget, int notches)
{
    const QPoint centre = rectInView(widget).center();
    const QPoint global = widget->mapToGlobal(centre);
    QWidget *under = widget->childAt(centre);
    QPointer<QAbstractScrollArea> area;
    for (QWidget *w = under ? under : widget; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (!area)
        return 0;
    // To the viewport, as the system's notch would reach it: a wheel event the application
    // sends does not pass from a child to its parents.
    const int before = area->verticalScrollBar()->value();
    for (int i = 0; i < qAbs(notches) && area; ++i) {
        // Towards the user (a negative delta) goes down the content.
        const QPoint delta(0, notches > 0 ? -120 : 120);
        QWidget *viewport = area->viewport();
        QWheelEvent wheel(viewport->mapFromGlobal(global), global, QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    return area ? area->verticalScrollBar()->value() - before : 0;
}

bool TestDriver::pick(QComboBox *list, int entry)
{
    focusForKeys(list);
    const bool down = entry > list->currentIndex();
    const int key = down ? Qt::Key_Down : Qt::Key_Up;
    // The keys skip a disabled entry: a step that goes past the entry, or no longer moves, ends the walk.
    while (list->currentIndex() != entry) {
        const int before = list->currentIndex();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(list, &release);
        const int now = list->currentIndex();
        if (now == before || (down ? now > entry : now < entry))
            return false;
    }
    return true;
}
