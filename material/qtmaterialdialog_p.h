/*
 * Holds the parts that a dialog's init() builds and wires together, shared by its show, hide and
 * paint methods.
 */
#pragma once

class QGraphicsDropShadowEffect;
class QStackedLayout;
class QState;
class QStateMachine;
class QtMaterialDialog;
class QtMaterialDialogProxy;
class QtMaterialDialogWindow;

class QtMaterialDialogPrivate
{
    Q_DISABLE_COPY(QtMaterialDialogPrivate)
    Q_DECLARE_PUBLIC(QtMaterialDialog)

public:
    explicit QtMaterialDialogPrivate(QtMaterialDialog* q);

    void init();

    QtMaterialDialog* const q_ptr;
    QtMaterialDialogWindow* dialogWindow = nullptr;
    QStackedLayout* proxyStack = nullptr;
    QStateMachine* stateMachine = nullptr;
    QtMaterialDialogProxy* proxy = nullptr;
    /* The machine's initial state; both states belong to the machine once added. */
    QState* hiddenState = nullptr;
    QState* visibleState = nullptr;
    QGraphicsDropShadowEffect* shadow = nullptr;
};
