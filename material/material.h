#pragma once

#include <QObject>

// Enumerations shared by the widgets of the set; their values are part of the
// presets and of the painting, so they are fixed.
namespace Material {
Q_NAMESPACE

enum Role {
    NeutralRole = 0,
    PrimaryRole = 1,
    SecondaryRole = 2
};
Q_ENUM_NS(Role)

enum ButtonType {
    TextButton = 0,
    OutlinedButton = 1,
    RaisedButton = 2,
    FilledButton = 3
};
Q_ENUM_NS(ButtonType)

enum OverlayStyle {
    NoOverlay = 0,
    ColorOverlay = 1,
    GrayOverlay = 2
};
Q_ENUM_NS(OverlayStyle)

enum RippleStyle {
    CenterRipple = 0,
    PressPointRipple = 1,
    NoRipple = 2
};
Q_ENUM_NS(RippleStyle)

enum ButtonIconPlacement {
    IconBeforeText = 0,
    IconAfterText = 1
};
Q_ENUM_NS(ButtonIconPlacement)

enum NavIconType {
    NavIconNone = 0,
    NavIconMenu = 1,
    NavIconBack = 2,
    NavIconExpandLess = 3
};
Q_ENUM_NS(NavIconType)

enum ProgressType {
    DeterminateProgress = 0,
    IndeterminateProgress = 1
};
Q_ENUM_NS(ProgressType)

} // namespace Material
