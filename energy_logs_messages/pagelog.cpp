/*
 * Shows the log rows of a time range and lets the user delete or export them. Building the list
 * reads just the ids; a row's record is read when the row window asks for that row to be shown.
 * The row window, the selection and m_ids share one index, so they are reset together. Deletion
 * and export work on copies of the ids, so the list may change while they run, and a finished
 * deletion rebuilds the list.
 */
#include "energy_logs_messages/pagelog.h"

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listdelete.h"
#include "energy_logs_messages/listexport.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/listpageparts.h"
#include "energy_logs_messages/rowselection.h"
#include "energy_logs_messages/rowwindow.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"
#include "storage/logrows.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPixmap>

PageLog::PageLog(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    setObjectName(QStringLiteral("PageLog"));

    m_start = createTimeEdit(QStringLiteral("start"));
    m_end = createTimeEdit(QStringLiteral("end"));
    // Set before the edits are connected below, so no list is built during construction.
    resetTimeRange(m_start, m_end);

    auto *range = new QGridLayout;
    range->setSpacing(20);
    range->setSizeConstraint(QLayout::SetNoConstraint);
    range->addWidget(new QtMaterialLabel(tr("Start Time:")), 0, 0);
    range->addWidget(m_start, 0, 1);
    range->addWidget(new QtMaterialLabel(tr("End Time:")), 1, 0);
    range->addWidget(m_end, 1, 1);
    range->setColumnStretch(2, 1);
    range->setRowStretch(2, 1);

    m_export = createPictureLabel(tr(":/myImages/png/icon-system-save.png"), tr("Export To Excel"),
                                  QStringLiteral("export"));
    auto *header = new QGridLayout;
    header->setSpacing(20);
    header->addLayout(range, 0, 0);
    // Both helpers are needed here already, because their progress labels are placed in the
    // header.
    m_exporter = new ListExport(this);
    m_deleter = new ListDelete(this);
    header->addLayout(createExportCorner({m_exporter->progressLabel(), m_deleter->progressLabel()}, m_export), 0, 1,
                      Qt::AlignTop | Qt::AlignRight);

    m_groupBox = new QtMaterialGroupBox(QString());
    QtMaterialCanvas *canvas = createRowCanvas(m_groupBox, QStringLiteral("logs"));
    // The first callback makes a row, the second fills an existing row for another index. The cast
    // holds because makeItem is the source of the rows.
    m_rows = new RowWindow(
        canvas, m_groupBox, [this](int index) { return makeItem(index); },
        [this](QWidget *row, int index) { showRow(static_cast<LogItem *>(row), index); });

    m_cancel = createRedButton(tr("Cancel"), QStringLiteral("cancel"));
    m_delete = createPictureLabel(tr(":/myImages/png/icon-system-delete.png"), tr("Delete"), QStringLiteral("delete"));
    m_selectAll = createRedButton(tr("Select All"), QStringLiteral("selectAll"));
    m_selection = new RowSelection(m_cancel, m_selectAll, this);
    // The selection's signals are passed on as signals of the page, to which makeItem connects
    // each row.
    connect(m_selection, &RowSelection::signalsChecked, this, &PageLog::signalsLogsChecked);
    connect(m_selection, &RowSelection::signalsVisible, this, &PageLog::signalsLogsVisible);
    auto *footer = new QGridLayout;
    footer->setSpacing(20);
    footer->addWidget(m_cancel, 0, 0);
    footer->addWidget(m_delete, 0, 1);
    footer->addWidget(m_selectAll, 0, 2);

    auto *page = new QGridLayout;
    page->addLayout(header, 0, 0);
    page->addWidget(canvas, 1, 0);
    page->addLayout(footer, 2, 0);
    page->setRowStretch(1, 1);
    setLayout(page);

    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &PageLog::dateTimeChanged);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &PageLog::dateTimeChanged);
    connect(m_export, &QtMaterialLabel::signalsPressed, this, &PageLog::labelExport_pressed);
    connect(m_delete, &QtMaterialLabel::signalsPressed, this, &PageLog::labelDelete_pressed);
    connect(m_cancel, &QtMaterialFlatButton::clicked, this, &PageLog::pushButtonCancel_clicked);
    connect(m_selectAll, &QtMaterialFlatButton::clicked, this, &PageLog::pushButtonSelectAll_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageLog::slotsPageEnter);
    // The list is rebuilt after a failure too, as some of the rows may be gone by then.
    connect(m_deleter, &ListDelete::finished, this, [this](bool failed) {
        if (failed)
            emit g_broadcastSocket.signalsInformation(tr("Fail to delete logs."));
        buildLogItems();
    });
}

QString PageLog::startText() const
{
    return m_start->dateTime().toString(listTimeFormat());
}

QString PageLog::endText() const
{
    return m_end->dateTime().toString(listTimeFormat());
}

QList<LogItem *> PageLog::logItems() const
{
    QList<LogItem *> items;
    for (QWidget *row : m_rows->widgets())
        items << static_cast<LogItem *>(row);
    return items;
}

LogItem *PageLog::makeItem(int index)
{
    auto *item = new LogItem(LogRecord(), m_groupBox);
    connect(this, &PageLog::signalsLogsChecked, item, &LogItem::slotsLogsChecked);
    connect(this, &PageLog::signalsLogsVisible, item, &LogItem::slotsLogsVisible);
    // The index is looked up when the row is toggled, not captured, because the same widget can be
    // refilled for another index through showRow.
    connect(item, &LogItem::signalsToggled, this,
            [this, item](bool checked) { m_selection->setTicked(m_rows->indexOf(item), checked); });
    // The row starts with a blank record; this call gives it its content and its selection state.
    showRow(item, index);
    return item;
}

void PageLog::showRow(LogItem *item, int index)
{
    LogRecord record;
    // A row deleted since the list was built shows empty, as its id.
    if (!readLogRecord(m_ids.at(index), record)) {
        // Starts again from a blank record, so nothing a failed read may have left behind is
        // shown.
        record = LogRecord();
        record.id = m_ids.at(index);
    }
    item->setRecord(record);
    // The tick state is kept in the selection by index, not in the widget, so a refilled row must
    // take over the state of its new index.
    item->slotsLogsVisible(m_selection->isSelecting());
    item->slotsLogsChecked(m_selection->isTicked(index));
}

void PageLog::slotsPageEnter()
{
    if (!isVisible())
        return;
    // Resetting the two edits can fire dateTimeChanged for each of them; the flag holds those
    // back, so the list is built once, below.
    loading = true;
    resetTimeRange(m_start, m_end);
    buildLogItems();
    loading = false;
}

void PageLog::dateTimeChanged()
{
    if (!loading)
        buildLogItems();
}

void PageLog::buildLogItems()
{
    // Remembers the range the ids were read with. Deleting the whole list uses this range, not
    // what the edits may show by then.
    m_listedStart = startText();
    m_listedEnd = endText();
    m_ids = logIdsInRange(m_listedStart, m_listedEnd).toVector();
    // Reset before the rows, since showRow asks the selection for the state of the index it fills.
    m_selection->reset(m_ids.size());
    m_rows->reset(m_ids.size());
}

void PageLog::pushButtonSelectAll_clicked()
{
    m_selection->selectAll();
}

void PageLog::pushButtonCancel_clicked()
{
    m_selection->cancel();
}

// The busy checks apply while rows are being selected; outside that mode the press goes straight
// to deletePressed. The deleter is asked only when the exporter is free, so one press gets at most
// one busy answer.
void PageLog::labelDelete_pressed()
{
    // Rows deleted while they are exported would be missing from the workbook;
    // a second deletion waits for the first.
    if (m_selection->isSelecting() && (m_exporter->answerBusy() || m_deleter->answerBusy()))
        return;
    // Exactly the ticked rows, by id, taken before the question: rows written
    // since the list was built are not on it, and a list rebuilt while the
    // question is open shows other rows at the same places.
    const QString start = m_listedStart;
    const QString end = m_listedEnd;
    // Filled in by deletePressed and decides below between deleting by range and deleting by id.
    bool every = false;
    const std::optional<QList<int>> ids =
        m_selection->deletePressed(QStringLiteral("%1 logs will be deleted."), m_ids, &every);
    if (!ids)
        return;
    // An empty list differs from no list: there is nothing to delete, but the view is still
    // brought up to date.
    if (ids->isEmpty()) {
        buildLogItems();
        return;
    }
    // The ids are already held in a copy, so leaving selection mode does not affect what is
    // deleted.
    m_selection->cancel();
    // In list order, newest first: the rows of one piece lie together in the file.
    const QList<int> listed = *ids;
    ListDelete::DeleteRows remove;
    // Every listed row: a span of their ids goes by the list's range rather than id by id.
    if (every) {
        // Captures copies because the pieces may be deleted after this method has returned. A
        // piece with first 200 and count 100 covers positions 200 to 299 of the list; the last
        // piece may be shorter, as mid() stops at the end.
        remove = [listed, start, end](CppSQLite3DB &db, int first, int count) {
            return deleteLogRowsInRange(listed.mid(first, count), start, end, db);
        };
    } else {
        // With only part of the list ticked, the range would also hit rows that were not chosen,
        // so the ids alone decide.
        remove = [listed](CppSQLite3DB &db, int first, int count) {
            return deleteLogRows(listed.mid(first, count), db);
        };
    }
    m_deleter->start(listed.size(), remove, nullptr);
}

void PageLog::labelExport_pressed()
{
    // The rows a deletion takes would be missing from the workbook.
    if (m_exporter->answerBusy() || m_deleter->answerBusy())
        return;
    // Checked on the listed ids, so an empty range gives a message instead of a workbook without
    // rows.
    if (m_ids.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("No logs"));
        return;
    }
    // The workbook holds what the list shows now, in its order, however the list changes meanwhile.
    const QVector<int> ids = m_ids;
    // The captions stand in the order of the columns, so they have to stay in step with what
    // logExportRows delivers.
    m_exporter->start(QStringLiteral("%s_log.xlsx"), tr("log"),
                      {tr("Time"), tr("Address"), tr("Device"), tr("Event"), tr("Type")}, ids.size(),
                      [ids](CppSQLite3DB &db, int first, int count) {
                          // Fetches one piece of the copied ids at a time, so the records need not
                          // all be read at once.
                          return logExportRows(ids.mid(first, count).toList(), db);
                      });
}
