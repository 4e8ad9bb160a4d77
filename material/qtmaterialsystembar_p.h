/*
 * Keeps the bar's timer, format and colours; init() sets the working defaults and starts the
 * timer.
 */
#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QString>

class QtMaterialSystemBar;

class QtMaterialSystemBarPrivate
{
    Q_DISABLE_COPY(QtMaterialSystemBarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSystemBar)

public:
    explicit QtMaterialSystemBarPrivate(QtMaterialSystemBar* q);
    ~QtMaterialSystemBarPrivate();

    void init();

    QtMaterialSystemBar* const q_ptr;
    QBasicTimer timer;
    QString dateTimeFormat;
    bool useThemeColors = true;
    /* Invalid until set, which makes the getter use the theme. */
    QColor backgroundColor;
    QColor textColor;
};
