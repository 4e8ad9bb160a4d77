/*
 * Sets up the icon tile that opens PageId::Rooms, with a 64 pixel picture.
 */
#include "pages/operate/homemanagerroomsiconitem.h"

HomeManagerRoomsIconItem::HomeManagerRoomsIconItem(QWidget *parent)
    : HomeManagerIconItem(PageId::Rooms, tr(":/myImages/png/settings/icon-settings-roomsmanager.png"), 64, parent)
{
}
