/*
 * Holds the private data behind a drawer, reached through q_ptr: raw pointers that stay null until
 * something sets them, and plain settings with their defaults, such as a width of 250.
 */
#pragma once

class QWidget;
class QtMaterialDrawer;
class QtMaterialDrawerStateMachine;
class QtMaterialDrawerWidget;

class QtMaterialDrawerPrivate
{
    Q_DISABLE_COPY(QtMaterialDrawerPrivate)
    Q_DECLARE_PUBLIC(QtMaterialDrawer)

public:
    explicit QtMaterialDrawerPrivate(QtMaterialDrawer* q);

    void init();

    QtMaterialDrawer* const q_ptr;
    QtMaterialDrawerWidget* widget = nullptr;
    QtMaterialDrawerStateMachine* stateMachine = nullptr;
    QWidget* window = nullptr;
    int width = 250;
    bool clickToClose = false;
    bool autoRaise = true;
    bool overlay = false;
};
