/*
 * A QPointer turns null when its object is destroyed, which reveals a deletion during the step.
 */
#include "material/handlerguard.h"

#include <QEvent>
#include <QPointer>

bool outlivesHandlers(QObject *object, QEvent *event, const std::function<void()> &step)
{
    const QPointer<QObject> alive(object);
    step();
    if (alive)
        return true;
    event->accept();
    return false;
}
