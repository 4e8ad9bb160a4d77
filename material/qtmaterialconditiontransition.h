#pragma once

#include <QAbstractTransition>

#include <functional>

// A transition taken without any event, as soon as its source state is active
// and its condition holds.
class QtMaterialConditionTransition : public QAbstractTransition
{
    Q_OBJECT

public:
    explicit QtMaterialConditionTransition(std::function<bool()> condition);

protected:
    bool eventTest(QEvent* event) override;
    void onTransition(QEvent* event) override;

private:
    std::function<bool()> m_condition;
};
