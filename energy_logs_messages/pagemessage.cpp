#include "energy_logs_messages/pagemessage.h"

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listdelete.h"
#include "energy_logs_messages/listexport.h"
#include "energy_logs_messages/listpageparts.h"
#include "energy_logs_messages/rowselection.h"
#include "energy_logs_messages/rowwindow.h"
#include "frame/messageitem.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "storage/messagelog.h"
#include "storage/messagerows.h"
#include "storage/messagenames.h"
#include "storage/roomrows.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPixmap>

#include <algorithm>
#include <optional>

namespace {

QtMaterialComboBox *createCombo(const QString &name)
{
    auto *combo = new QtMaterialComboBox;
    combo->setEditable(false);
    combo->setObjectName(name);
    return combo;
}

// "Any" first, then the names of a code table with the fixed codes given.
void fillCodes(QtMaterialComboBox *combo, const QString &any, const QStringList &names, const QList<int> &codes)
{
    combo->addItem(any, 255);
    for (int i = 0; i < names.size() && i < codes.size(); ++i)
        combo->addItem(names.at(i), codes.at(i));
}

int filterValue(const QtMaterialComboBox *combo)
{
    return combo->currentData().toInt();
}

// Puts a listed row's ids into a record; its texts stay as they are.
void takeKey(const MessageLogKey &key, messageRecord &record)
{
    record.id = key.id;
    record.message_id = key.message_id;
    record.message_type = key.message_type;
    record.message_status = key.message_status;
    record.panel_id = key.panel_id;
    record.room_id = key.room_id;
}

} // namespace

PageMessage::PageMessage(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    setObjectName(QStringLiteral("PageMessage"));

    m_type = createCombo(QStringLiteral("type"));
    fillCodes(m_type, tr("All Types"), messageTypeNames(), {0, 1});
    m_status = createCombo(QStringLiteral("status"));
    fillCodes(m_status, tr("All Status"), messageStatusNames(), {0, 1, 2, 3, 4});
    m_room = createCombo(QStringLiteral("room"));
    fillRoomFilter();

    m_start = createTimeEdit(QStringLiteral("start"));
    m_end = createTimeEdit(QStringLiteral("end"));
    resetTimeRange(m_start, m_end);

    auto *filters = new QGridLayout;
    filters->setSpacing(20);
    filters->setSizeConstraint(QLayout::SetNoConstraint);
    filters->addWidget(new QtMaterialLabel(tr("Type:")), 0, 0);
    filters->addWidget(m_type, 0, 1);
    filters->addWidget(new QtMaterialLabel(tr("Start Time:")), 0, 2);
    filters->addWidget(m_start, 0, 3);
    filters->addWidget(new QtMaterialLabel(tr("Status:")), 1, 0);
    filters->addWidget(m_status, 1, 1);
    filters->addWidget(new QtMaterialLabel(tr("End Time:")), 1, 2);
    filters->addWidget(m_end, 1, 3);
    filters->addWidget(new QtMaterialLabel(tr("Room:")), 2, 0);
    filters->addWidget(m_room, 2, 1);
    filters->setColumnStretch(4, 1);
    filters->setRowStretch(3, 1);

    m_export = createPictureLabel(QStringLiteral(":/myImages/png/icon-system-save.png"), tr("Export To Excel"),
                                  QStringLiteral("export"));
    auto *header = new QGridLayout;
    header->setSpacing(20);
    header->setSizeConstraint(QLayout::SetNoConstraint);
    header->addLayout(filters, 0, 0);
    m_exporter = new ListExport(this);
    m_deleter = new ListDelete(this);
    header->addLayout(createExportCorner({m_exporter->progressLabel(), m_deleter->progressLabel()}, m_export), 0, 1,
                      Qt::AlignTop | Qt::AlignRight);
    header->setRowStretch(1, 1);

    m_groupBox = new QtMaterialGroupBox(QString());
    QtMaterialCanvas *canvas = createRowCanvas(m_groupBox, QStringLiteral("messages"));
    m_rows = new RowWindow(
        canvas, m_groupBox, [this](int index) { return makeItem(index); },
        [this](QWidget *row, int index) { showRow(static_cast<MessageItem *>(row), index); });

    m_cancel = createRedButton(tr("Cancel"), QStringLiteral("cancel"));
    m_delete = createPictureLabel(QStringLiteral(":/myImages/png/icon-system-delete.png"), tr("Delete"),
                                  QStringLiteral("delete"));
    m_selectAll = createRedButton(tr("Select All"), QStringLiteral("selectAll"));
    m_selection = new RowSelection(m_cancel, m_selectAll, this);
    connect(m_selection, &RowSelection::signalsChecked, this, &PageMessage::signalsLogsChecked);
    connect(m_selection, &RowSelection::signalsVisible, this, &PageMessage::signalsLogsVisible);
    auto *footer = new QGridLayout;
    footer->setSpacing(20);
    footer->setSizeConstraint(QLayout::SetNoConstraint);
    footer->addWidget(m_cancel, 0, 0);
    footer->addWidget(m_delete, 0, 1);
    footer->addWidget(m_selectAll, 0, 2);
    footer->setRowStretch(1, 1);

    auto *page = new QGridLayout;
    page->setSizeConstraint(QLayout::SetNoConstraint);
    page->addLayout(header, 0, 0);
    page->addWidget(canvas, 1, 0);
    page->addLayout(footer, 2, 0);
    page->setRowStretch(1, 1);
    setLayout(page);

    for (QtMaterialComboBox *combo : {m_type, m_status, m_room})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PageMessage::comboBoxChange);
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &PageMessage::dateTimeChanged);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &PageMessage::dateTimeChanged);
    connect(m_export, &QtMaterialLabel::signalsPressed, this, &PageMessage::labelExport_pressed);
    connect(m_delete, &QtMaterialLabel::signalsPressed, this, &PageMessage::labelDelete_pressed);
    connect(m_cancel, &QtMaterialFlatButton::clicked, this, &PageMessage::pushButtonCancel_clicked);
    connect(m_selectAll, &QtMaterialFlatButton::clicked, this, &PageMessage::pushButtonSelectAll_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageMessage::slotsPageEnter);
    // Rows out of view have no widget to follow an acknowledgement for them.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsUpdateMessage, this, &PageMessage::followUpdate);
    connect(m_deleter, &ListDelete::finished, this, [this](bool failed) {
        if (failed)
            emit g_broadcastSocket.signalsInformation(tr("Fail to delete messages."));
        buildMessageItems();
    });
}

void PageMessage::fillRoomFilter()
{
    m_room->clear();
    m_room->addItem(tr("All Rooms"), 0);
    // Each room by its region, floor and room names: a long region is cut before the room's name.
    for (int roomId : roomIdsByPlace())
        m_room->addPlaceItem(roomPlaceNames(roomId), roomId);
}

QList<MessageItem *> PageMessage::messageItems() const
{
    QList<MessageItem *> items;
    for (QWidget *row : m_rows->widgets())
        items << static_cast<MessageItem *>(row);
    return items;
}

messageRecord PageMessage::recordAt(int index) const
{
    // The texts as stored now (empty for a row deleted since the list was built);
    // the state as the list last learnt it, from its rows or an acknowledgement.
    const MessageLogKey &key = m_keys.at(index);
    messageRecord record;
    readMessageLog(key.id, record);
    takeKey(key, record);
    return record;
}

MessageItem *PageMessage::makeItem(int index)
{
    auto *item = new MessageItem(recordAt(index), m_groupBox);
    connect(this, &PageMessage::signalsLogsChecked, item, &MessageItem::slotsMessageChecked);
    connect(this, &PageMessage::signalsLogsVisible, item, &MessageItem::slotsMessageVisible);
    connect(item, &MessageItem::signalsToggled, this,
            [this, item](bool checked) { m_selection->setTicked(m_rows->indexOf(item), checked); });
    item->slotsMessageVisible(m_selection->isSelecting());
    item->slotsMessageChecked(m_selection->isTicked(index));
    return item;
}

void PageMessage::showRow(MessageItem *item, int index)
{
    item->setRecord(recordAt(index));
    item->slotsMessageVisible(m_selection->isSelecting());
    item->slotsMessageChecked(m_selection->isTicked(index));
}

void PageMessage::followUpdate(const messageRecord &record)
{
    for (MessageLogKey &key : m_keys) {
        if (key.id == record.id) {
            key = {record.id, record.message_id, record.message_type, record.message_status, record.panel_id,
                   record.room_id};
        }
    }
}

void PageMessage::slotsPageEnter()
{
    if (!isVisible())
        return;
    loading = true;
    // Refilled on every entry: another project or a renamed room shows at once.
    fillRoomFilter();
    m_type->setCurrentIndex(0);
    m_status->setCurrentIndex(0);
    m_room->setCurrentIndex(0);
    resetTimeRange(m_start, m_end);
    buildMessageItems();
    loading = false;
}

void PageMessage::comboBoxChange(int index)
{
    if (index >= 0 && !loading)
        buildMessageItems();
}

void PageMessage::dateTimeChanged()
{
    if (!loading)
        buildMessageItems();
}

void PageMessage::buildMessageItems()
{
    const MessageLogFilter filter{filterValue(m_type), filterValue(m_status), filterValue(m_room),
                                  m_start->dateTime().toString(listTimeFormat()), m_end->dateTime().toString(listTimeFormat())};
    m_keys = messageLogKeys(filter).toVector();
    m_selection->reset(m_keys.size());
    m_rows->reset(m_keys.size());
}

void PageMessage::pushButtonSelectAll_clicked()
{
    m_selection->selectAll();
}

void PageMessage::pushButtonCancel_clicked()
{
    m_selection->cancel();
}

void PageMessage::labelDelete_pressed()
{
    // Rows deleted while they are exported would be missing from the workbook;
    // a second deletion waits for the first.
    if (m_selection->isSelecting() && (m_exporter->answerBusy() || m_deleter->answerBusy()))
        return;
    // The ticked rows' keys are taken before the question: a list rebuilt
    // while it is open shows other rows at the same places.
    const std::optional<QList<MessageLogKey>> keys =
        m_selection->deletePressed(QStringLiteral("%1 msgs will be deleted."), m_keys);
    if (!keys)
        return;
    if (keys->isEmpty()) {
        buildMessageItems();
        return;
    }
    m_selection->cancel();
    // In list order, newest first: the rows of one piece lie together in the file.
    // A piece's ids are taken from the keys as it comes: a million of them at once
    // held the window for a tenth of a second before the first piece.
    const QList<MessageLogKey> listed = *keys;
    const auto idsOf = [listed](int first, int count) {
        QList<int> ids;
        ids.reserve(count);
        for (int index = first; index < first + count; ++index)
            ids << listed.at(index).id;
        return ids;
    };
    // Each piece all or none, and the views drop only rows really gone.
    m_deleter->start(
        listed.size(),
        [idsOf](CppSQLite3DB &db, int first, int count) { return deleteMessageLogRows(idsOf(first, count), db); },
        [idsOf](int first, int count) {
            // Once a piece: a million rows told one by one would hold the window.
            const QList<int> ids = idsOf(first, count);
            QVector<int> gone(ids.cbegin(), ids.cend());
            std::sort(gone.begin(), gone.end());
            emit g_broadcastSocket.signalsRemoveMessages(gone);
        });
}

void PageMessage::labelExport_pressed()
{
    // The rows a deletion takes would be missing from the workbook.
    if (m_exporter->answerBusy() || m_deleter->answerBusy())
        return;
    if (m_keys.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("No messages"));
        return;
    }
    // The workbook holds what the list shows now, in its order, with the records' current state;
    // the names are read once, with the first slice that is read.
    const QVector<MessageLogKey> keys = m_keys;
    m_exporter->start(QStringLiteral("%s_message.xlsx"), tr("message"),
                      {tr("Receiving Time"), tr("Room Name"), tr("Panel Name"), tr("Message Name"),
                       tr("Message Type"), tr("Message Status"), tr("Message Remark"), tr("Deal Time")},
                      keys.size(),
                      [keys, names = std::optional<MessageExportNames>()](CppSQLite3DB &db, int first,
                                                                          int count) mutable {
                          if (!names) {
                              const int failures = db.failureCount();
                              MessageExportNames read = messageExportNames(db);
                              // Names a busy database kept back are read again with the slice.
                              if (db.failureCount() > failures)
                                  return QList<QStringList>();
                              names = read;
                          }
                          return messageExportRows(keys.mid(first, count).toList(), *names, db);
                      });
}
