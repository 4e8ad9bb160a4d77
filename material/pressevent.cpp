/*
 * Looks at the event's type alone, so any mouse button counts.
 */
#include "material/pressevent.h"

#include <QEvent>

bool isPress(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}
