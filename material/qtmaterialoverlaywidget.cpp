/*
 * Keeps a child widget's geometry tied to its parent by filtering the parent's events. A move or
 * resize of the parent asks the virtual overlayGeometry() for a new rectangle, and event() carries
 * the filter along when the widget is reparented.
 */
#include "material/qtmaterialoverlaywidget.h"

#include <QEvent>

QtMaterialOverlayWidget::QtMaterialOverlayWidget(QWidget* parent)
    : QWidget(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

QtMaterialOverlayWidget::~QtMaterialOverlayWidget() = default;

bool QtMaterialOverlayWidget::event(QEvent* event)
{
    if (QWidget* parent = parentWidget()) {
        switch (event->type()) {
        case QEvent::ParentChange:
            parent->installEventFilter(this);
            setGeometry(overlayGeometry());
            break;
        // parentWidget() is still the old parent here; under ParentChange it is already the new
        // one.
        case QEvent::ParentAboutToChange:
            parent->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

bool QtMaterialOverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        setGeometry(overlayGeometry());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QRect QtMaterialOverlayWidget::overlayGeometry() const
{
    // The parent's rect() starts at 0,0, which is what a child's geometry needs.
    QWidget* parent = parentWidget();
    return parent ? parent->rect() : QRect();
}
