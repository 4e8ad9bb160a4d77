/*
 * Sets up the shared device page for DeviceCategorySecurity and adds no behaviour; the
 * "all_security_devices" key is only marked for translation, not translated here.
 */
#include "pages/operate/pagedeviceoperatesecurity.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateSecurity::PageDeviceOperateSecurity(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategorySecurity,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_security_devices"),
                        tr("Refresh All Security Devices Information"), 0)
{
}
