/*
 * Sets up the shared device page for DeviceCategoryWaterManager and adds no behaviour; the key
 * goes to the base untranslated, the refresh text already translated.
 */
#include "pages/operate/pagedeviceoperatewatermanager.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateWaterManager::PageDeviceOperateWaterManager(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryWaterManager,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_water_managers"),
                        tr("Refresh All Water Managers Information"), 0)
{
}
