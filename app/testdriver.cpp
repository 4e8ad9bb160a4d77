#include "app/testdriver.h"

#include "core/broadcastsocket.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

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

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global)
{
    const QPoint local = target->mapFromGlobal(global);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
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
        const QByteArray answer = run(line) + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
    }
}

QByteArray TestDriver::run(const QByteArray &line)
{
    const int space = line.indexOf(' ');
    const QByteArray command = space < 0 ? line : line.left(space);
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
    if (command == "go") {
        const QList<QByteArray> fields = argument.split('|');
        if (fields.size() != 4)
            return "error go needs id|name|prm1|prm2";
        emit g_broadcastSocket.signalsPageIdChanged(QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1)),
                                                    QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3)));
        return "ok";
    }
    if (command == "find" || command == "click") {
        QWidget *widget = find(argument);
        if (!widget)
            return "missing";
        if (command == "click") {
            click(widget);
            return "ok";
        }
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return QByteArray("ok ") + QByteArray::number(rect.x()) + ' ' + QByteArray::number(rect.y()) + ' '
            + QByteArray::number(rect.width()) + ' ' + QByteArray::number(rect.height());
    }
    if (command == "grab") {
        QApplication::processEvents();
        const bool saved = QApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(argument));
        return saved ? "ok" : "error the picture was not saved";
    }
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
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWidget *target = widget->childAt(widget->rect().center());
    if (!target)
        target = widget;
    sendMouse(target, QEvent::MouseButtonPress, global);
    sendMouse(target, QEvent::MouseButtonRelease, global);
}
