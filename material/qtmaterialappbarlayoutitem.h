#pragma once

#include <QPointer>
#include <QWidgetItem>

class QAction;

// Pairs an app bar's action button with the action it stands for.
class QtMaterialAppBarLayoutItem : public QWidgetItem
{
public:
    QtMaterialAppBarLayoutItem(QWidget* button, QAction* action);

    QAction* action() const { return m_action; }
    QWidget* button() const { return m_button; }

    bool isEmpty() const override;

private:
    QWidget* const m_button;
    QPointer<QAction> m_action;
};
