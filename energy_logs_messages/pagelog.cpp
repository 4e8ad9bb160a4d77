#include "energy_logs_messages/pagelog.h"

#include "core/broadcastsocket.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/listpageparts.h"
#include "energy_logs_messages/rowwindow.h"
#include "energy_logs_messages/workbookexport.h"
#include "frame/zelmessagebox.h"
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
    header->addWidget(m_export, 0, 1, Qt::AlignTop | Qt::AlignRight);

    m_groupBox = new QtMaterialGroupBox(QString());
    QtMaterialCanvas *canvas = createRowCanvas(m_groupBox, QStringLiteral("logs"));
    m_rows = new RowWindow(
        canvas, m_groupBox, [this](int index) { return makeItem(index); },
        [this](QWidget *row, int index) { showRow(static_cast<LogItem *>(row), index); },
        [this](QWidget *row, int index) { m_ticked.setBit(index, static_cast<LogItem *>(row)->isChecked()); });

    m_cancel = createRedButton(tr("Cancel"), QStringLiteral("cancel"));
    m_delete = createPictureLabel(tr(":/myImages/png/icon-system-delete.png"), tr("Delete"), QStringLiteral("delete"));
    m_selectAll = createRedButton(tr("Select All"), QStringLiteral("selectAll"));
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
    showRow(item, index);
    return item;
}

void PageLog::showRow(LogItem *item, int index)
{
    LogRecord record;
    // A row deleted since the list was built shows empty, as its id.
    if (!readLogRecord(m_ids.at(index), record)) {
        record = LogRecord();
        record.id = m_ids.at(index);
    }
    item->setRecord(record);
    item->slotsLogsVisible(m_selecting);
    item->slotsLogsChecked(m_ticked.testBit(index));
}

void PageLog::slotsPageEnter()
{
    if (!isVisible())
        return;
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
    leaveSelection(m_cancel, m_selectAll);
    m_selecting = false;
    m_ids = logIdsInRange(startText(), endText()).toVector();
    m_ticked = QBitArray(m_ids.size());
    m_rows->reset(m_ids.size());
}

void PageLog::pushButtonSelectAll_clicked()
{
    m_ticked.fill(true);
    emit signalsLogsChecked(true);
}

void PageLog::pushButtonCancel_clicked()
{
    m_ticked.fill(false);
    m_selecting = false;
    emit signalsLogsChecked(false);
    emit signalsLogsVisible(false);
    leaveSelection(m_cancel, m_selectAll);
}

void PageLog::labelDelete_pressed()
{
    const bool selecting = enterSelection(m_cancel, m_selectAll);
    m_selecting = true;
    emit signalsLogsVisible(true);
    if (!selecting)
        return;

    // Exactly the ticked rows, by id, in view or not: rows written since the list was built are not on it.
    m_rows->keepAll();
    QList<int> ticked;
    for (int i = 0; i < m_ids.size(); ++i) {
        if (m_ticked.testBit(i))
            ticked << m_ids.at(i);
    }
    ZELMessageBox box(QStringLiteral("%1 logs will be deleted.").arg(ticked.size()), 450, 160, MessageBoxCancelOk);
    if (box.exec() != QDialog::Accepted)
        return;
    if (!deleteLogRows(ticked))
        emit g_broadcastSocket.signalsInformation(tr("Fail to delete logs."));
    buildLogItems();
}

void PageLog::labelExport_pressed()
{
    // The workbook holds what the list shows, in its order.
    const QList<int> ids = m_ids.toList();
    if (ids.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("No logs"));
        return;
    }
    exportTextTable(this, QStringLiteral("%s_log.xlsx"), tr("log"),
                    {tr("Time"), tr("Address"), tr("Device"), tr("Event"), tr("Type")}, logExportRows(ids));
}
