/*
 * State of one slide layout: the animations, the pages taking part in the running slide, and the
 * settings read when the next slide starts.
 */
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QtMaterialSlideLayout;

class QtMaterialSlideLayoutPrivate
{
    Q_DISABLE_COPY(QtMaterialSlideLayoutPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSlideLayout)

public:
    explicit QtMaterialSlideLayoutPrivate(QtMaterialSlideLayout* q);

    QtMaterialSlideLayout* const q_ptr;
    QPropertyAnimation* outgoing = nullptr;
    QPropertyAnimation* incoming = nullptr;
    QParallelAnimationGroup* group = nullptr;
    // Pages may be deleted by their owner mid-slide.
    QPointer<QWidget> from;
    QPointer<QWidget> to;
    // 1 when moving to a higher index, -1 to a lower one; it multiplies the horizontal distances.
    int direction = 1;
    uint animationDuration = 700;
    // OutBack overshoots, so pages run slightly past their end position before settling.
    QEasingCurve::Type animationType = QEasingCurve::OutBack;
    Qt::Orientation orientation = Qt::Horizontal;
};
