/*
 * State shared by the slider's methods: its helper objects, custom colours, hover flags and the
 * target of a page step.
 */
#pragma once

#include <QAbstractSlider>
#include <QColor>
#include <QRectF>

class QtMaterialSlider;
class QtMaterialSliderStateMachine;
class QtMaterialSliderThumb;
class QtMaterialSliderTrack;

class QtMaterialSliderPrivate
{
    Q_DISABLE_COPY(QtMaterialSliderPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSlider)

public:
    explicit QtMaterialSliderPrivate(QtMaterialSlider* q);

    void init();
    void setSizePolicy();

    QRectF trackBoundingRect() const;
    QRectF thumbBoundingRect() const;
    QRectF thumbHitRect() const;

    int valueFromPosition(const QPoint& pos) const;
    void setHovered(bool status);
    bool reachedStepTarget() const;

    QtMaterialSlider* const q_ptr;
    QtMaterialSliderThumb* thumb = nullptr;
    QtMaterialSliderTrack* track = nullptr;
    QtMaterialSliderStateMachine* stateMachine = nullptr;
    /* Invalid until set, which makes the slider's getter return a default. */
    QColor thumbColor;
    QColor trackColor;
    QColor disabledColor;
    /* Meaningful together with stepAction, and only while step is true. */
    int stepTo = 0;
    /* The value before the latest change, kept to notice when the slider leaves its minimum. */
    int oldValue = 0;
    int trackWidth = 2;
    bool hoverTrack = false;
    bool hoverThumb = false;
    /* True if the track or the thumb is hovered; changed only through setHovered, which also
       notifies the machine. */
    bool hover = false;
    bool step = false;
    bool pageStepMode = true;
    bool useThemeColors = true;
    QAbstractSlider::SliderAction stepAction = QAbstractSlider::SliderNoAction;
};
