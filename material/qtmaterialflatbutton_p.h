/*
 * Holds the state that the button's setters write and its painting reads. init() creates the
 * overlay and the main state machine, while installShadow() and removeShadow() manage the shadow
 * members as one group.
 */
#pragma once

#include "material/material.h"

#include <QColor>

class QGraphicsDropShadowEffect;
class QState;
class QStateMachine;
class QtMaterialFlatButton;
class QtMaterialFlatButtonStateMachine;
class QtMaterialRippleOverlay;

class QtMaterialFlatButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialFlatButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialFlatButton)

public:
    explicit QtMaterialFlatButtonPrivate(QtMaterialFlatButton* q);
    /* Virtual because the button deletes derived private objects through a pointer to this type. */
    virtual ~QtMaterialFlatButtonPrivate();

    void init();
    void installShadow();
    void removeShadow();

    QtMaterialFlatButton* const q_ptr;
    QtMaterialRippleOverlay* rippleOverlay = nullptr;
    QtMaterialFlatButtonStateMachine* stateMachine = nullptr;
    /* This and the next three pointers are null unless a shadow is installed, and they are set and
       cleared together. */
    QStateMachine* shadowStateMachine = nullptr;
    QState* shadowNormalState = nullptr;
    QState* shadowPressedState = nullptr;
    QGraphicsDropShadowEffect* shadowEffect = nullptr;
    Material::Role role = Material::NeutralRole;
    Material::ButtonType type = Material::TextButton;
    Material::RippleStyle rippleStyle = Material::PressPointRipple;
    Material::ButtonIconPlacement iconPlacement = Material::IconBeforeText;
    Material::OverlayStyle overlayStyle = Material::NoOverlay;
    Qt::Alignment textAlignment = Qt::AlignHCenter;
    /* Default colours are invalid, which the getters take as not set and answer with a theme
       colour. */
    QColor backgroundColor;
    QColor foregroundColor;
    QColor overlayColor;
    QColor disabledColor;
    QColor disabledBackgroundColor;
    qreal fixedRippleRadius = 64;
    qreal cornerRadius = 3;
    qreal baseOpacity = 0.13;
    bool useThemeColors = true;
    bool useFixedRippleRadius = false;
    bool haloVisible = false;
};
