/*
 * Puts a room strip above a scrolling grid with one tile per category index. The tiles are built
 * once in the constructor, while the rooms are loaded each time the page-enter broadcast finds
 * this page visible.
 */
#include "pages/operate/pagehome.h"

#include "core/broadcastsocket.h"
#include "frame/settingitem.h"
#include "frame/tilegridlayout.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "pages/operate/devicecategory.h"
#include "pages/operate/homemanageritem.h"
#include "pages/operate/pagelayout.h"

#include <QGridLayout>

namespace {
// The grid and its tiles both use this size, so they stay in step when it changes.
constexpr int kCategoryTileSize = 192;
constexpr int kCategoryIconSize = 128;
} // namespace

PageHome::PageHome(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_roomStrip = new HomeManagerItem;
    m_categoryBox = createTileBox();
    m_categoryBox->setLayout(buildTiles());
    QtMaterialCanvas *canvas = createScrollCanvas(m_categoryBox, this);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_roomStrip, 0, 0);
    grid->addWidget(canvas, 1, 0);
    // The canvas row takes all spare height, so the strip does not grow with the page.
    grid->setRowStretch(1, 1);
    setLayout(grid);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageHome::slotsPageEnter);
}

QGridLayout *PageHome::buildTiles()
{
    auto *grid = new TileGridLayout(kCategoryTileSize);
    QList<QWidget *> tiles;
    for (int category = 0; category < kDeviceCategoryCount; ++category) {
        tiles << new SettingItem(deviceCategoryName(category), deviceCategoryIcon(category), kCategoryIconSize,
                                 kCategoryIconSize, kCategoryTileSize, kCategoryTileSize);
    }
    grid->setTiles(tiles);
    return grid;
}

void PageHome::slotsPageEnter()
{
    // The broadcast is not addressed to one page, so a hidden Home must ignore it; Home has to be
    // visible before the signal arrives.
    if (isVisible())
        m_roomStrip->loadRooms();
}
