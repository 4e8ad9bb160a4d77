/*
 * Sets up the icon tile that opens PageId::View3D, with a 96 pixel picture.
 */
#include "pages/operate/homemanager3dviewiconitem.h"

HomeManager3DViewIconItem::HomeManager3DViewIconItem(QWidget *parent)
    : HomeManagerIconItem(PageId::View3D, tr(":/myImages/png/settings/icon-settings-3dview.png"), 96, parent)
{
}
