/*
 * Builds a tile for each stored message definition whenever the visible page is entered, and turns
 * a tile's edit or delete signal into a page change or a deletion. Those signals carry just a type
 * and an id, so the slots go by the id and read storage for the rest. A deletion runs in a fixed
 * order: question, rows, picture, tiles, then the broadcast; if the rows cannot be deleted, the
 * later steps are skipped.
 */
#include "energy_logs_messages/pagesettingmessagemanager.h"

#include "core/broadcastsocket.h"
#include "frame/manageritem.h"
#include "frame/pageids.h"
#include "frame/tilegrid.h"
#include "frame/tilegridlayout.h"
#include "frame/zelmessagebox.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "storage/messagerows.h"
#include "storage/nextids.h"
#include "storage/projectfiles.h"

#include <QVBoxLayout>

namespace {
constexpr int kTileSize = 192;
} // namespace

PageSettingMessageManager::PageSettingMessageManager(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_groupBox = new QtMaterialGroupBox(QString());
    BorderlessGroupBoxStyle::apply(m_groupBox);
    m_grid = new TileGridLayout(kTileSize, TileGridLayout::Rows, FullRowStretch::NextFreeCell);
    m_groupBox->setLayout(m_grid);
    auto *canvas = new QtMaterialCanvas;
    canvas->setWidget(m_groupBox);
    canvas->setWidgetResizable(true);
    auto *layout = new QVBoxLayout;
    layout->addWidget(canvas);
    setLayout(layout);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageSettingMessageManager::slotsPageEnter);
}

void PageSettingMessageManager::slotsPageEnter()
{
    // The signal comes from the shared broadcast socket, so visibility decides whether this page
    // reacts; while hidden it keeps its old tiles.
    if (isVisible())
        buildMessageTiles();
}

void PageSettingMessageManager::buildMessageTiles()
{
    // Each call builds the whole set anew, so the previous tiles have to go first.
    discardTiles<ManagerItem>(m_groupBox);
    QList<QWidget *> tiles;
    const QList<MessageDefinition> definitions = messageDefinitions();
    for (const MessageDefinition &definition : definitions) {
        auto *tile = new ManagerItem(ManagerItemMessage, definition.messageId, definition.remark, definition.iconName,
                                     true, QColor(31, 41, 51), kTileSize, kTileSize);
        connect(tile, &ManagerItem::signalsEdit, this, &PageSettingMessageManager::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &PageSettingMessageManager::slotsDelete);
        tiles << tile;
    }
    // Id 0 is only a placeholder: slotsEdit() replaces it for this type. Delete stays unconnected,
    // as no definition stands behind the tile.
    auto *add = new ManagerItem(ManagerItemAdd, 0, QString(), QString(), false, QColor(0x3D, 0x53, 0x66), kTileSize,
                                kTileSize);
    connect(add, &ManagerItem::signalsEdit, this, &PageSettingMessageManager::slotsEdit);
    tiles << add;
    m_grid->setTiles(tiles);
}

void PageSettingMessageManager::slotsEdit(int type, int id)
{
    // The id is fetched at the press and nothing is stored yet; the form inserts the row on Save.
    if (type == ManagerItemAdd)
        id = nextMessageId();
    else if (type != ManagerItemMessage)
        return;
    const QString form = pageIdText(PageId::MessageInformation);
    emit g_broadcastSocket.signalsPageIdChanged(form, form, QString::number(id), QString());
}

void PageSettingMessageManager::slotsDelete(int type, int id)
{
    if (type != ManagerItemMessage)
        return;
    MessageDefinition definition;
    // The definition may be gone since the tiles were built; then there is nothing to ask about.
    if (!readMessageDefinition(id, definition))
        return;
    ZELMessageBox question(
        tr("Are you sure to delete message %1 and all the information associated with it?").arg(definition.remark),
        500, 160, 2);
    if (question.exec() != QDialog::Accepted)
        return;
    if (!deleteMessageDefinition(id)) {
        emit g_broadcastSocket.signalsInformation(tr("The message could not be deleted; nothing was changed"));
        return;
    }
    // Only after the rows are gone: a failed deletion leaves the definition with its picture. Id 7
    // removes photo_Message_7, the name the form saves under.
    removeProjectPicture(QStringLiteral("photo_Message_%1").arg(id));
    buildMessageTiles();
    emit g_broadcastSocket.signalsRemoveMessage(id, 3);
}
