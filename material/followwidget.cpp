/*
 * Mirrors a widget's parent changes, shows and hides onto its overlay.
 */
#include "material/followwidget.h"

#include <QEvent>
#include <QWidget>

void followWidget(QWidget* overlay, QWidget* widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        overlay->setParent(widget->parentWidget());
        // setParent() hides the overlay, so it is shown again here unless the widget itself is
        // hidden.
        if (widget->parentWidget() && widget->isVisibleTo(widget->parentWidget()))
            overlay->show();
        break;
    // A hidden widget leaves nothing of its look behind.
    case QEvent::Show:
        overlay->show();
        break;
    case QEvent::Hide:
        overlay->hide();
        break;
    default:
        break;
    }
}
