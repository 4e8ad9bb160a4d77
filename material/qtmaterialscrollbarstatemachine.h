/*
 * A state machine that holds a scroll bar's fade: one opacity property, three states and the timer
 * that ends the scrolling state.
 */
#pragma once

#include <QStateMachine>
#include <QTimer>

class QtMaterialScrollBar;
class QState;

// Fades a scroll bar: visible while hovered and for a second after its
// position changes, hidden otherwise.
class QtMaterialScrollBarStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    explicit QtMaterialScrollBarStateMachine(QtMaterialScrollBar* parent);
    ~QtMaterialScrollBarStateMachine() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    // Entered on the mouse Enter event; keyboard focus plays no part in it.
    QState* hoveredState() const { return m_focusState; }
    QState* scrollingState() const { return m_scrollingState; }
    QState* hiddenState() const { return m_hiddenState; }

private:
    Q_DISABLE_COPY(QtMaterialScrollBarStateMachine)

    QtMaterialScrollBar* const m_scrollBar;
    // The states belong to the machine once addState has taken them, so they need no delete of
    // their own.
    QState* const m_focusState;
    QState* const m_scrollingState;
    QState* const m_hiddenState;
    QTimer m_timer;
    qreal m_opacity;
};
