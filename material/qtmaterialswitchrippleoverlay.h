#pragma once

#include "material/qtmaterialrippleoverlay.h"

class QtMaterialSwitch;
class QtMaterialSwitchThumb;
class QtMaterialSwitchTrack;

// The ripples of a switch; sits in the switch's parent so that they may
// spread beyond the switch, and follows the thumb.
class QtMaterialSwitchRippleOverlay : public QtMaterialRippleOverlay
{
    Q_OBJECT

public:
    QtMaterialSwitchRippleOverlay(QtMaterialSwitchThumb* thumb, QtMaterialSwitchTrack* track,
                                  QtMaterialSwitch* parent);
    ~QtMaterialSwitchRippleOverlay() override;

protected slots:
    void addSwitchRipple();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QRect overlayGeometry() const override;

private:
    Q_DISABLE_COPY(QtMaterialSwitchRippleOverlay)

    QtMaterialSwitch* const m_switch;
    QtMaterialSwitchThumb* const m_thumb;
    QtMaterialSwitchTrack* const m_track;
};
