/*
 * The owner emits the three signals to ask for a change; each acts only in a state that has a
 * transition for it.
 */
#pragma once

#include <QStateMachine>

class QGraphicsOpacityEffect;
class QState;
class QWidget;

// Shows and hides an auto complete's menu, fading its opacity.
class QtMaterialAutoCompleteStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    explicit QtMaterialAutoCompleteStateMachine(QWidget* menu);
    ~QtMaterialAutoCompleteStateMachine() override;

    QState* closedState() const { return m_closedState; }
    QState* openState() const { return m_openState; }
    QState* closingState() const { return m_closingState; }

signals:
    void shouldOpen();
    // Hides an open menu at once.
    void shouldClose();
    // Fades an open menu out first, then hides it.
    void shouldFade();

private:
    Q_DISABLE_COPY(QtMaterialAutoCompleteStateMachine)

    QWidget* const m_menu;
    QState* const m_closedState;
    QState* const m_openState;
    QState* const m_closingState;
};
