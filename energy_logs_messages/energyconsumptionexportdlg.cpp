/*
 * Writes the monthly energy figures of the chosen rooms into a workbook. The caller sets the data,
 * then initDlgCtrl builds the check boxes, each carrying its room id as a property. On export the
 * ticked boxes are gathered, a path is asked for, and each box gets a sheet on which the meters of
 * its room are stacked as blocks from meterBlock. The dialog is accepted only after the workbook
 * has been saved; with nothing ticked, no path or a failed save it stays open.
 */
#include "energy_logs_messages/energyconsumptionexportdlg.h"

#include "core/decimaltext.h"
#include "core/fixedtext.h"
#include "energy_logs_messages/workbookexport.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "storage/roomrows.h"
#include "xlsx/xlsxdocument.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVariant>

namespace {

// A block is a title, the column titles, twelve months and the totals: 1 + 1 + 12 + 1 = 15 rows.
// Blocks therefore follow each other without a gap, and a row added to meterBlock needs a larger
// step here.
constexpr int kBlockRows = 15;
const char *const kRoomIdProperty = "room_id";

QString monthName(int month)
{
    // The macro only marks the names for translation and leaves them as plain literals; the lookup
    // happens in tr below, at each call, so it follows the language then in use.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Jan"), QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Feb"),
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Mar"), QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Apr"),
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "May"), QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Jun"),
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Jul"), QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Aug"),
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Sep"), QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Oct"),
        QT_TRANSLATE_NOOP("EnergyConsumptionExportDlg", "Nov"),
    };
    // Any number but 1 to 11, 12 and a never-filled 0 included, is December.
    const char *name = month >= 1 && month <= 11 ? names[month - 1] : "Dec";
    return EnergyConsumptionExportDlg::tr(name);
}

} // namespace

EnergyConsumptionExportDlg::EnergyConsumptionExportDlg(QWidget *parent)
    : MyDialog(parent)
{
    setObjectName(QStringLiteral("EnergyConsumptionExportDlg"));
    setDialogLook(this);
    setWindowTitle(tr("Energy Consumption Export"));
    resize(400, 300);
    m_groupBox = buildChoiceDialog(this);
    m_export = new QtMaterialFlatButton(tr("Export"), 7);
    m_export->setObjectName(QStringLiteral("export"));
    m_cancel = new QtMaterialFlatButton(tr("Cancel"), 7);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    // The cast is unchecked: buildChoiceDialog has to give this dialog a QGridLayout.
    static_cast<QGridLayout *>(layout())->addLayout(buttons, 2, 0);
    connect(m_export, &QtMaterialFlatButton::clicked, this, &EnergyConsumptionExportDlg::pushButtonExport_clicked);
    connect(m_cancel, &QtMaterialFlatButton::clicked, this, &EnergyConsumptionExportDlg::close);
}

void EnergyConsumptionExportDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}

void EnergyConsumptionExportDlg::initDlgCtrl()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < m_data.size(); ++i) {
        const QStringList names = roomPlaceNames(m_data.at(i).room_id);
        auto *box = new QtMaterialCheckBox(
            QStringLiteral("%1-%2-%3").arg(names.value(0), names.value(1), names.value(2)));
        box->setProperty(kRoomIdProperty, m_data.at(i).room_id);
        grid->addWidget(box, i, 0);
    }
    // The empty row after the last box takes the spare height and keeps the boxes together at the
    // top.
    grid->setRowStretch(m_data.size(), 1);
    m_groupBox->setLayout(grid);
}

QList<QtMaterialCheckBox *> EnergyConsumptionExportDlg::checkBoxes() const
{
    QList<QtMaterialCheckBox *> boxes;
    auto *grid = qobject_cast<QGridLayout *>(m_groupBox->layout());
    // Without a grid on the group box the loop ends at once and the list is empty.
    for (int i = 0; grid && i < grid->count(); ++i) {
        if (auto *box = qobject_cast<QtMaterialCheckBox *>(grid->itemAt(i)->widget()))
            boxes << box;
    }
    return boxes;
}

QList<QStringList> EnergyConsumptionExportDlg::meterBlock(const EnergyMeterData &data, int number)
{
    QList<QStringList> rows;
    rows << QStringList{QString::asprintf("Energy Meter %d Last 12 Months Energy Consumption", number)};
    rows << QStringList{tr("Month"), tr("Energy Consumption(KW.H)"),
                        QStringLiteral("Energy Cost(%1)").arg(fieldText(data.price_unit))};
    double consumption = 0;
    double cost = 0;
    // Counts down because index 11 is the oldest month and index 0 the newest.
    for (int k = 11; k >= 0; --k) {
        const QString used = decimalText(double(data.consumption[k][0]), 2);
        const QString paid = decimalText(double(data.costs[k].cost), 1);
        // The totals add what the cells show.
        consumption += used.toDouble();
        cost += paid.toDouble();
        rows << QStringList{monthName(data.costs[k].month), used, paid};
    }
    rows << QStringList{tr("Total"), decimalText(consumption, 2), decimalText(cost, 1)};
    return rows;
}

void EnergyConsumptionExportDlg::pushButtonExport_clicked()
{
    QList<QtMaterialCheckBox *> ticked;
    for (QtMaterialCheckBox *box : checkBoxes()) {
        if (box->isChecked())
            ticked << box;
    }
    if (ticked.isEmpty()) {
        emit signalsInformation(tr("No energy consumption information."));
        return;
    }
    const QString path = askExportPath(this, QStringLiteral("%s_energyConsumption.xlsx"));
    if (path.isEmpty())
        return;

    QXlsx::Document xlsx;
    for (QtMaterialCheckBox *box : ticked) {
        // The writer makes the name a valid sheet name, unique among the sheets.
        xlsx.addSheet(box->text(), QXlsx::AbstractSheet::ST_WorkSheet);
        // The room is found by its id, since the label is only display text.
        const int roomId = box->property(kRoomIdProperty).toInt();
        // Sheet rows count from 1: the room's first meter starts at row 1, the second at 16, the
        // third at 31. Row and meter number both start anew on each sheet.
        int row = 1;
        int number = 1;
        for (const EnergyMeterData &data : m_data) {
            if (data.room_id != roomId)
                continue;
            const QList<QStringList> block = meterBlock(data, number);
            for (int i = 0; i < block.size(); ++i) {
                for (int column = 0; column < block.at(i).size(); ++column)
                    xlsx.write(row + i, column + 1, block.at(i).at(column), QXlsx::Format());
            }
            // The title fills only the first column, so its row is merged across the block's three
            // columns.
            xlsx.mergeCells(QXlsx::CellRange(row, 1, row, 3), QXlsx::Format());
            row += kBlockRows;
            ++number;
        }
    }
    QString failure;
    if (!saveExportWorkbook(xlsx, path, failure)) {
        // Stays open: the user may choose another place.
        emit signalsInformation(failure);
        return;
    }
    accept();
}
