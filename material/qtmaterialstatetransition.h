#pragma once

#include <QAbstractTransition>

// A transition that fires on a posted QtMaterialStateTransitionEvent carrying
// its number.
class QtMaterialStateTransition : public QAbstractTransition
{
    Q_OBJECT

public:
    explicit QtMaterialStateTransition(int transitionNumber);

    int transitionNumber() const { return m_transitionNumber; }

protected:
    bool eventTest(QEvent* event) override;
    void onTransition(QEvent* event) override;

private:
    int m_transitionNumber;
};
