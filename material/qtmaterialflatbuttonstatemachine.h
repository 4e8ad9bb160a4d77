/*
 * Declares the state machine that sits between a flat button and its painting. The button is both
 * the parent and the source of the events. Its changes of state move the animated properties, and
 * their setters call back into the button to repaint. The owner calls applyStateProperties() and
 * startMachine() to bring it to life, and syncCheckedState() when the checked state may have
 * changed.
 */
#pragma once

#include <QEvent>
#include <QStateMachine>

class QAbstractTransition;
class QSequentialAnimationGroup;
class QState;
class QtMaterialFlatButton;

// Animates a flat button's hover overlay, focus halo (with its slow pulse)
// and checked fill through five properties the button reads when it paints.
class QtMaterialFlatButtonStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal overlayOpacity WRITE setOverlayOpacity READ overlayOpacity)
    Q_PROPERTY(qreal checkedOverlayProgress WRITE setCheckedOverlayProgress READ checkedOverlayProgress)
    Q_PROPERTY(qreal haloOpacity WRITE setHaloOpacity READ haloOpacity)
    Q_PROPERTY(qreal haloSize WRITE setHaloSize READ haloSize)
    Q_PROPERTY(qreal haloScaleFactor WRITE setHaloScaleFactor READ haloScaleFactor)

public:
    explicit QtMaterialFlatButtonStateMachine(QtMaterialFlatButton* parent);
    ~QtMaterialFlatButtonStateMachine() override;

    void setOverlayOpacity(qreal opacity);
    qreal overlayOpacity() const { return m_overlayOpacity; }

    void setCheckedOverlayProgress(qreal progress);
    qreal checkedOverlayProgress() const { return m_checkedOverlayProgress; }

    void setHaloOpacity(qreal opacity);
    qreal haloOpacity() const { return m_haloOpacity; }

    void setHaloSize(qreal size);
    qreal haloSize() const { return m_haloSize; }

    void setHaloScaleFactor(qreal factor);
    qreal haloScaleFactor() const { return m_haloScaleFactor; }

    // Needed again after a change of the button's base opacity, because the states hold a copy of
    // it.
    void applyStateProperties();
    void syncCheckedState();
    void startMachine();

    // These states belong to the machine through the parent chain under m_topLevelState, so
    // callers must not delete them.
    QState* neutralState() const { return m_neutralState; }
    QState* neutralFocusedState() const { return m_neutralFocusedState; }
    QState* hoveredState() const { return m_hoveredState; }
    QState* hoveredFocusedState() const { return m_hoveredFocusedState; }
    QState* pressedState() const { return m_pressedState; }
    QState* checkedState() const { return m_checkedState; }
    QState* uncheckedState() const { return m_uncheckedState; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialFlatButtonStateMachine)

    void addInteraction(QEvent::Type eventType, QState* from, QState* to);
    void animate(QAbstractTransition* transition);
    void runHaloPulse();

    QtMaterialFlatButton* const m_button;
    // Members are built in this order, and the states below take an earlier one as their parent,
    // so the groups have to stay ahead of their states.
    QState* const m_topLevelState;
    QState* const m_interactionGroup;
    QState* const m_checkGroup;
    QState* const m_checkedState;
    QState* const m_uncheckedState;
    QState* const m_neutralState;
    QState* const m_neutralFocusedState;
    QState* const m_hoveredState;
    QState* const m_hoveredFocusedState;
    QState* const m_pressedState;
    QSequentialAnimationGroup* const m_haloPulse;
    qreal m_overlayOpacity;
    qreal m_checkedOverlayProgress;
    qreal m_haloOpacity;
    qreal m_haloSize;
    // Stays at 1 until the pulse first runs, then moves between 0.56 and 0.63.
    qreal m_haloScaleFactor;
    bool m_wasChecked;
};
