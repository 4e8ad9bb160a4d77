#pragma once

#include <QObject>

// Enumerations shared by the widgets of the set; their values are part of the
// presets and of the painting, so they are fixed. Each has int beneath it: the
// widgets store values outside the named ones (an unknown kind draws as the
// default), which a plain enum of these few values could not hold.
namespace Material {
Q_NAMESPACE

enum Role : int {
    NeutralRole = 0,
    PrimaryRole = 1,
    SecondaryRole = 2
};
Q_ENUM_NS(Role)

enum ButtonType : int {
    TextButton = 0,
    OutlinedButton = 1,
    RaisedButton = 2,
    FilledButton = 3
};
Q_ENUM_NS(ButtonType)

enum OverlayStyle : int {
    NoOverlay = 0,
    ColorOverlay = 1,
    GrayOverlay = 2
};
Q_ENUM_NS(OverlayStyle)

enum RippleStyle : int {
    CenterRipple = 0,
    PressPointRipple = 1,
    NoRipple = 2
};
Q_ENUM_NS(RippleStyle)

enum ButtonIconPlacement : int {
    IconBeforeText = 0,
    IconAfterText = 1
};
Q_ENUM_NS(ButtonIconPlacement)

enum NavIconType : int {
    NavIconNone = 0,
    NavIconMenu = 1,
    NavIconBack = 2,
    NavIconExpandLess = 3
};
Q_ENUM_NS(NavIconType)

enum ProgressType : int {
    DeterminateProgress = 0,
    IndeterminateProgress = 1
};
Q_ENUM_NS(ProgressType)

} // namespace Material
