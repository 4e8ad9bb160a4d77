#include "settings/system/pagesetting.h"

#include "frame/pageids.h"
#include "frame/settingitem.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/pagelayout.h"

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
    buildTiles();
}

void PageSetting::buildTiles()
{
    // The page is narrower than the screen: counted from the screen, the last
    // column left a smaller gap at the right than the first at the left.
    // A full row stretches the column after its last tile, not column 0, so the
    // first tile does not move off the left end.
    m_grid = new TileGridLayout(kTileSize, TileGridLayout::Rows, FullRowStretch::AfterLastTile,
                                TileGridLayout::Ends::Spacing);
    m_box->setLayout(m_grid);
    const QString larger = pageIdText(PageId::View3DManager);
    QList<QWidget *> tiles;
    for (const MenuTile &entry : kTiles) {
        const QString caption = pageIdText(entry.page);
        const int icon = caption == larger ? 160 : 128;
        tiles << new SettingItem(caption, tr(entry.icon), icon, icon, kTileSize, kTileSize);
    }
    m_grid->setTiles(tiles);
}
