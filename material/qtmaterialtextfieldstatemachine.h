/*
 * Declares the machine that turns focus changes into ink bar progress and label properties;
 * progress is a Qt property because states and animations write it by name.
 */
#pragma once

#include <QPointer>
#include <QStateMachine>

class QPropertyAnimation;
class QState;
class QtMaterialTextField;
class QtMaterialTextFieldLabel;

// Normal and focused states of a text field: drives the ink bar's progress
// and the label's position, size and colour.
class QtMaterialTextFieldStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal progress WRITE setProgress READ progress)

public:
    explicit QtMaterialTextFieldStateMachine(QtMaterialTextField* parent);
    ~QtMaterialTextFieldStateMachine() override;

    // Deletes the earlier label if a different one is passed.
    void setLabel(QtMaterialTextFieldLabel* label);

    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

    QState* normalState() const { return m_normalState; }
    QState* focusedState() const { return m_focusedState; }

public slots:
    // The field's textChanged signal is connected to this slot.
    void setupProperties();

private:
    Q_DISABLE_COPY(QtMaterialTextFieldStateMachine)

    QtMaterialTextField* const m_textField;
    QState* const m_normalState;
    QState* const m_focusedState;
    QtMaterialTextFieldLabel* m_label = nullptr;
    QPropertyAnimation* m_offsetAnimation = nullptr;
    QPropertyAnimation* m_colorAnimation = nullptr;
    // At 0 the field draws no ink bar, at 1 one of full width.
    qreal m_progress = 0;
};
