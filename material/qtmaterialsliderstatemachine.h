/*
 * Ties one slider, its thumb and its track to a set of states that exist for as long as the
 * machine does. The widget and state pointers are const, so the constructor's initialiser list
 * must set them and nothing can swap them later. Callers use the getters to reach single states,
 * for example to connect to their signals.
 */
#pragma once

#include <QStateMachine>

class QState;
class QtMaterialSlider;
class QtMaterialSliderThumb;
class QtMaterialSliderTrack;

// Drives a slider's thumb and track: halo on hover or focus, a bigger thumb
// while sliding, a hollow thumb at the minimum.
class QtMaterialSliderStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    QtMaterialSliderStateMachine(QtMaterialSlider* slider, QtMaterialSliderThumb* thumb,
                                 QtMaterialSliderTrack* track);
    ~QtMaterialSliderStateMachine() override;

    void applyStateProperties();

    QState* inactiveState() const { return m_inactiveState; }
    QState* focusedState() const { return m_focusedState; }
    QState* slidingState() const { return m_slidingState; }
    QState* haloWideState() const { return m_haloWideState; }
    QState* haloNarrowState() const { return m_haloNarrowState; }
    QState* atMinimumState() const { return m_atMinimumState; }
    QState* aboveMinimumState() const { return m_aboveMinimumState; }

private:
    Q_DISABLE_COPY(QtMaterialSliderStateMachine)

    QtMaterialSlider* const m_slider;
    QtMaterialSliderThumb* const m_thumb;
    QtMaterialSliderTrack* const m_track;
    // The top-level state and the two groups have no getter, unlike the seven states below them.
    QState* const m_topLevelState;
    QState* const m_interactionGroup;
    QState* const m_minimumGroup;
    QState* const m_inactiveState;
    QState* const m_focusedState;
    QState* const m_slidingState;
    QState* const m_haloWideState;
    QState* const m_haloNarrowState;
    QState* const m_atMinimumState;
    QState* const m_aboveMinimumState;
};
