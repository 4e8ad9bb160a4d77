#pragma once

#include "core/lightrecord.h"
#include "tiles/common/view3ditemof.h"
#include "tiles/lighting_climate/lightitem.h"

// The room's lights on its 3D view: each icon shows the light's own on or off
// picture on a dark disc when on, a lighter one when off, over its name.
class Light3DViewItem : public View3DItemOf<LightRecord, LightItem>
{
    Q_OBJECT

public:
    explicit Light3DViewItem(QWidget *parent = nullptr);

protected:
    void loadEntries(int roomId) override;
    void paintEntry(QPainter &painter, int index, const QRect &square) const override;
};
