/*
 * Switches between a normal and a focused state on the field's focus events. Each state assigns a
 * value to progress and, once there is a label, to the label's properties, and the animations
 * spread changes over time. setupProperties() refreshes the label's assigned values and has to run
 * after a change of text, colour or label.
 */
#include "material/qtmaterialtextfieldstatemachine.h"
#include "material/qtmaterialtextfield.h"
#include "material/qtmaterialtextfieldlabel.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QState>

QtMaterialTextFieldStateMachine::QtMaterialTextFieldStateMachine(QtMaterialTextField* parent)
    : QStateMachine(parent)
    , m_textField(parent)
    , m_normalState(new QState)
    , m_focusedState(new QState)
{
    // The machine takes ownership of the two states, which were made without a parent.
    addState(m_normalState);
    addState(m_focusedState);
    setInitialState(m_normalState);

    auto* focusIn = new QEventTransition(parent, QEvent::FocusIn);
    focusIn->setTargetState(m_focusedState);
    m_normalState->addTransition(focusIn);
    // No start or end value is set, so it runs from the present progress to the value the target
    // state assigns, and a quick change of focus turns round without a jump.
    auto* grow = new QPropertyAnimation(this, "progress", this);
    grow->setEasingCurve(QEasingCurve::InCubic);
    grow->setDuration(310);
    focusIn->addAnimation(grow);

    auto* focusOut = new QEventTransition(parent, QEvent::FocusOut);
    focusOut->setTargetState(m_normalState);
    m_focusedState->addTransition(focusOut);
    auto* shrink = new QPropertyAnimation(this, "progress", this);
    shrink->setEasingCurve(QEasingCurve::OutCubic);
    shrink->setDuration(310);
    focusOut->addAnimation(shrink);

    m_normalState->assignProperty(this, "progress", 0);
    m_focusedState->assignProperty(this, "progress", 1);

    setupProperties();
    // Text set by code changes no focus, so the label would otherwise stay down where the text is.
    connect(parent, &QLineEdit::textChanged, this, &QtMaterialTextFieldStateMachine::setupProperties);
}

QtMaterialTextFieldStateMachine::~QtMaterialTextFieldStateMachine() = default;

void QtMaterialTextFieldStateMachine::setLabel(QtMaterialTextFieldLabel* label)
{
    if (m_label && m_label != label)
        delete m_label;
    if (m_offsetAnimation) {
        // The machine keeps its default animations in a list, so this one has to leave it before
        // being deleted.
        removeDefaultAnimation(m_offsetAnimation);
        delete m_offsetAnimation;
        m_offsetAnimation = nullptr;
    }
    if (m_colorAnimation) {
        removeDefaultAnimation(m_colorAnimation);
        delete m_colorAnimation;
        m_colorAnimation = nullptr;
    }

    m_label = label;
    if (m_label) {
        m_offsetAnimation = new QPropertyAnimation(m_label, "offset", this);
        m_offsetAnimation->setDuration(210);
        m_offsetAnimation->setEasingCurve(QEasingCurve::OutCubic);
        // A default animation serves any transition that changes its property, in both directions.
        addDefaultAnimation(m_offsetAnimation);

        m_colorAnimation = new QPropertyAnimation(m_label, "color", this);
        m_colorAnimation->setDuration(210);
        addDefaultAnimation(m_colorAnimation);
    }
    setupProperties();
}

void QtMaterialTextFieldStateMachine::setProgress(qreal progress)
{
    m_progress = progress;
    m_textField->update();
}

void QtMaterialTextFieldStateMachine::setupProperties()
{
    if (m_label) {
        const int m = m_textField->textMargins().top();
        const bool empty = m_textField->text().isEmpty();
        const QPointF raised(0, 12 - m);

        // With text in the field the label stays raised without focus too. Assigning again
        // replaces the earlier value for the same property.
        m_normalState->assignProperty(m_label, "offset", empty ? QPointF(0, 26) : raised);
        m_focusedState->assignProperty(m_label, "offset", raised);
        m_focusedState->assignProperty(m_label, "color", m_textField->inkColor());
        m_focusedState->assignProperty(m_label, "scale", 0.5);
        m_normalState->assignProperty(m_label, "color", m_textField->labelColor());
        m_normalState->assignProperty(m_label, "scale", 1);

        // Assigned values take effect when a state is entered, so a field that gets text without a
        // focus change has its label raised directly.
        const qreal y = m_label->offset().y();
        if (!qFuzzyIsNull(y) && !empty)
            m_label->setOffset(raised);
        else if (!m_textField->hasFocus() && y <= 0 && empty)
            m_label->setOffset(QPointF(0, 26));

        m_label->setColor(m_textField->labelColor());
        m_label->update();
    }
    m_textField->update();
}
