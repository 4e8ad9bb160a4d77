#pragma once

#include <QColor>
#include <QStringList>

class QtMaterialSnackbar;
class QtMaterialSnackbarStateMachine;

class QtMaterialSnackbarPrivate
{
    Q_DISABLE_COPY(QtMaterialSnackbarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSnackbar)

public:
    explicit QtMaterialSnackbarPrivate(QtMaterialSnackbar* q);

    void init();

    QtMaterialSnackbar* const q_ptr;
    QtMaterialSnackbarStateMachine* stateMachine = nullptr;
    QColor backgroundColor;
    QColor textColor;
    qreal bgOpacity = 0.9;
    QStringList messages;
    int duration = 500;
    int boxWidth = 300;
    bool centered = true;
    bool clickDismiss = false;
    bool useThemeColors = true;
};
