/*
 * Holds the scroll bar's settings, its state machine pointer and a link back to the widget, apart
 * from the public header.
 */
#pragma once

#include <QColor>

class QtMaterialScrollBar;
class QtMaterialScrollBarStateMachine;

class QtMaterialScrollBarPrivate
{
    Q_DISABLE_COPY(QtMaterialScrollBarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialScrollBar)

public:
    explicit QtMaterialScrollBarPrivate(QtMaterialScrollBar* q);

    void init();

    QtMaterialScrollBar* const q_ptr;
    /* Null until it is assigned after construction. */
    QtMaterialScrollBarStateMachine* stateMachine = nullptr;
    QColor backgroundColor;
    QColor sliderColor;
    QColor canvasColor;
    bool hideOnMouseOut = true;
    bool useThemeColors = true;
};
