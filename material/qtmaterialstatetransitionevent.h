#pragma once

#include <QEvent>

class QStateMachine;

// Pushes a widget's state machine from code: transitions with the same
// number fire on it. Numbers: 1-4 snackbar, 5-7 flat button, 10-13 slider,
// 14-15 dialog, 16 scroll bar.
class QtMaterialStateTransitionEvent : public QEvent
{
public:
    static constexpr QEvent::Type Type = QEvent::Type(QEvent::User + 1);

    explicit QtMaterialStateTransitionEvent(int transitionNumber);
    ~QtMaterialStateTransitionEvent() override;

    int transitionNumber() const { return m_transitionNumber; }

    // Posts the event with that number to the machine. A machine drops what is
    // posted while it is still starting, so then it is posted as the machine starts.
    static void post(QStateMachine* machine, int transitionNumber);

private:
    int m_transitionNumber;
};
