/*
 * Sets up the shared device page for DeviceCategoryLighting; its last argument is 100, where AC
 * and floor heat pass 1.
 */
#include "pages/operate/pagedeviceoperatelighting.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateLighting::PageDeviceOperateLighting(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryLighting,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_lightings"), tr("Refresh All Ligths Information"), 100)
{
}
