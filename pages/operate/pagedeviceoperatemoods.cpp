/*
 * Sets up the shared device page for DeviceCategoryMoods with a null key and an empty refresh
 * text.
 */
#include "pages/operate/pagedeviceoperatemoods.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateMoods::PageDeviceOperateMoods(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryMoods, nullptr, QString(), 0)
{
}
