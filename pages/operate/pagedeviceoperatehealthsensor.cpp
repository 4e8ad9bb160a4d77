/*
 * Sets up the shared device page for DeviceCategoryHealthSensor and adds no behaviour; the
 * "all_health_sensors" key stays untranslated, while the refresh text is translated here.
 */
#include "pages/operate/pagedeviceoperatehealthsensor.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateHealthSensor::PageDeviceOperateHealthSensor(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryHealthSensor,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_health_sensors"),
                        tr("Refresh All Health Sensors Information"), 0)
{
}
