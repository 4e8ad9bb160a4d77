/*
 * Gives the base a new SecuritySensor3DViewItem as overlay, which view() casts back without a
 * check, so both must name the same type.
 */
#include "pages/operate/pageroomoperate3dviewsecurityzones.h"

#include "tiles/metering_security/securitysensor3dviewitem.h"

PageRoomOperate3DViewSecurityZones::PageRoomOperate3DViewSecurityZones(QWidget *parent)
    : Room3DViewSubPage(new SecuritySensor3DViewItem, tr("Refresh All Security Zones Information"), "%d_security_sensor", parent)
{
}

SecuritySensor3DViewItem *PageRoomOperate3DViewSecurityZones::view() const
{
    return static_cast<SecuritySensor3DViewItem *>(overlay());
}
