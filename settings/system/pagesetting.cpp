#include "settings/system/pagesetting.h"

#include "core/globals.h"
#include "frame/pageids.h"
#include "frame/settingitem.h"
#include "frame/tilegrid.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kTileSize = 256;

struct MenuTile
{
    PageId page;
    const char *icon;
};

// The order of the menu. A tile's caption is the id of the page it opens.
const MenuTile kTiles[] = {
    {PageId::ProjectSetting, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-projectsettings.png")},
    {PageId::RoomsManager, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-roomsmanager.png")},
    {PageId::MessageManager, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-messagemanager.png")},
    {PageId::ChangeDeviceAddress,
     QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-deviceaddress.png")},
    {PageId::NetworkSetting, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-networksetting.png")},
    {PageId::View3DManager, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-3dview.png")},
    {PageId::About, QT_TRANSLATE_NOOP("PageSetting", ":/myImages/png/settings/icon-settings-about.png")},
};

} // namespace

PageSetting::PageSetting(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_box = createTileBox();
    QtMaterialCanvas *canvas = createScrollCanvas(m_box);
    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    buildTiles(g_screenWidth);
}

void PageSetting::buildTiles(int screenWidth)
{
    m_grid = new QGridLayout;
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    m_grid->setHorizontalSpacing(tileHorizontalSpacing(screenWidth, kTileSize));
    m_grid->setVerticalSpacing(20);
    const QString larger = pageIdText(PageId::View3DManager);
    QList<QWidget *> tiles;
    for (const MenuTile &entry : kTiles) {
        const QString caption = pageIdText(entry.page);
        const int icon = caption == larger ? 160 : 128;
        tiles << new SettingItem(caption, tr(entry.icon), icon, icon, kTileSize, kTileSize);
    }
    placeTiles(m_grid, tiles, tileColumnCount(screenWidth, kTileSize));
    m_box->setLayout(m_grid);
}
