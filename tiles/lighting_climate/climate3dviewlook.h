#pragma once

// What the icons of lights, air conditioners and floor heatings on a 3D view
// share: the disc of a device that is on or off and the colour of a climate
// device's status text.

#include <QColor>

inline QColor view3DDiscColor(bool on)
{
    return on ? QColor(31, 41, 51) : QColor(61, 83, 102);
}

inline QColor view3DStatusColor()
{
    return QColor(171, 210, 101);
}
