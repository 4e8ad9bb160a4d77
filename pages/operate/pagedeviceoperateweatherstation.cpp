/*
 * Sets up the shared device page for DeviceCategoryWeatherStation and adds no behaviour; the key
 * goes to the base untranslated, the refresh text already translated.
 */
#include "pages/operate/pagedeviceoperateweatherstation.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateWeatherStation::PageDeviceOperateWeatherStation(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryWeatherStation,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_weather_stations"),
                        tr("Refresh All Weather Stations Information"), 0)
{
}
