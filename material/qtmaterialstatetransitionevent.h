#pragma once

#include <QEvent>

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

private:
    int m_transitionNumber;
};
