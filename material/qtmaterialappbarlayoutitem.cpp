/*
 * Makes a button's layout item count as empty once its action is deleted (the QPointer turns null)
 * or hidden.
 */
#include "material/qtmaterialappbarlayoutitem.h"

#include <QAction>

QtMaterialAppBarLayoutItem::QtMaterialAppBarLayoutItem(QWidget* button, QAction* action)
    : QWidgetItem(button)
    , m_button(button)
    , m_action(action)
{
}

bool QtMaterialAppBarLayoutItem::isEmpty() const
{
    return !m_action || !m_action->isVisible();
}
