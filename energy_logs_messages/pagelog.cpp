#include "energy_logs_messages/pagelog.h"

#include "core/broadcastsocket.h"
#include "energy_logs_messages/logitem.h"
#include "energy_logs_messages/itemgrid.h"
#include "energy_logs_messages/listpageparts.h"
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
    for (const QPointer<LogItem> &item : m_items) {
        if (item)
            items << item.data();
    }
    return items;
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

    QGridLayout *grid = emptiedItemGrid(m_groupBox, m_items);

    const QList<LogRecord> records = logRecordsInRange(startText(), endText());
    int n = 0;
    for (const LogRecord &record : records) {
        auto *item = new LogItem(record, m_groupBox);
        connect(this, &PageLog::signalsLogsChecked, item, &LogItem::slotsLogsChecked);
        connect(this, &PageLog::signalsLogsVisible, item, &LogItem::slotsLogsVisible);
        grid->addWidget(item, n++, 0);
        m_items << item;
    }
    grid->setRowStretch(n, 1);
}

void PageLog::pushButtonSelectAll_clicked()
{
    emit signalsLogsChecked(true);
}

void PageLog::pushButtonCancel_clicked()
{
    emit signalsLogsChecked(false);
    emit signalsLogsVisible(false);
    leaveSelection(m_cancel, m_selectAll);
}

void PageLog::labelDelete_pressed()
{
    const bool selecting = enterSelection(m_cancel, m_selectAll);
    emit signalsLogsVisible(true);
    if (!selecting)
        return;

    // Exactly the ticked rows, by id: rows written since the list was built are not on it.
    QList<int> ticked;
    for (LogItem *item : logItems()) {
        if (item->isChecked())
            ticked << item->record().id;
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
    QList<int> ids;
    for (LogItem *item : logItems())
        ids << item->record().id;
    if (ids.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("No logs"));
        return;
    }
    exportTextTable(this, QStringLiteral("%s_log.xlsx"), tr("log"),
                    {tr("Time"), tr("Address"), tr("Device"), tr("Event"), tr("Type")}, logExportRows(ids));
}
