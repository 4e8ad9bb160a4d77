/*
 * Sets up the shared device page for DeviceCategoryAC and adds no behaviour; "all_airConditioners"
 * is passed untranslated, only marked for translation.
 */
#include "pages/operate/pagedeviceoperateac.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateAC::PageDeviceOperateAC(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryAC,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_airConditioners"), tr("Refresh All ACs Information"), 1)
{
}
