/*
 * Sets up the shared device page for DeviceCategoryFloorHeat and adds no behaviour; its last
 * argument is 1, as for the AC page.
 */
#include "pages/operate/pagedeviceoperatefloorheat.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateFloorHeat::PageDeviceOperateFloorHeat(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryFloorHeat,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_floorHeatings"), tr("Refresh All FHs Information"), 1)
{
}
