/*
 * Sets up the shared device page for DeviceCategoryVOQ and adds no behaviour; the refresh text is
 * translated once, at construction.
 */
#include "pages/operate/pagedeviceoperatevoq.h"

#include "pages/operate/devicecategory.h"

PageDeviceOperateVOQ::PageDeviceOperateVOQ(const QString &id, const QString &name, QWidget *parent)
    : PageDeviceOperate(id, name, parent, DeviceCategoryVOQ,
                        QT_TRANSLATE_NOOP("PageDeviceOperate", "all_voq"),
                        tr("Refresh All VOQ Devices Information"), 0)
{
}
