// The energy consumption export: the meter block's cells, a check box per
// block, a sheet per ticked room read back by outside readers, and the
// dialog's answers when nothing is ticked or the file cannot be written.

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "energy_logs_messages/energyconsumptionexportdlg.h"
#include "energy_logs_messages/energyexportsetup.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "storage/cppsqlite3db.h"

#include "tests/support/filedialoganswer.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectdatabase.h"
#include "tests/xlsx/xlsxreader.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// A meter of the room whose current month is `current`, entry k costing k + 1 and using
// `used` kWh (or k + 0.25 when used is negative).
EnergyMeterData meter(int room, int current, const char *unit = "EUR", float used = -1)
{
    EnergyMeterData data;
    data.room_id = room;
    std::strncpy(data.price_unit, unit, sizeof data.price_unit - 1);
    for (int k = 0; k < 12; ++k) {
        data.consumption[k][0] = used < 0 ? float(k) + 0.25f : used;
        data.costs[k].month = (current - 1 - k + 24) % 12 + 1;
        data.costs[k].cost = float(k + 1);
    }
    return data;
}

// Rows first..last of columns A to C as the sheet holds them ("<none>" for an empty cell).
QList<QStringList> sheetRows(const QJsonObject &seen, const QString &sheet, int first, int last)
{
    const QJsonObject cells = seen.value(QStringLiteral("cells")).toObject().value(sheet).toObject();
    QList<QStringList> rows;
    for (int row = first; row <= last; ++row) {
        QStringList texts;
        for (const char *column : {"A", "B", "C"}) {
            const QJsonArray cell = cells.value(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row)).toArray();
            texts << (cell.isEmpty() ? QStringLiteral("<none>")
                      : cell.at(0).toString() == QLatin1String("s") ? cell.at(1).toString()
                                                                     : QStringLiteral("<not text>"));
        }
        rows << texts;
    }
    return rows;
}

QStringList column(const QList<QStringList> &rows, int index)
{
    QStringList texts;
    for (const QStringList &row : rows)
        texts << row.value(index);
    return texts;
}

} // namespace

class TestEnergyConsumptionExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Ticks the boxes at these places and exports to the path; true when the dialog accepted.
    bool exportTo(EnergyConsumptionExportDlg &dialog, const QList<int> &tick, const QString &path)
    {
        const QList<QtMaterialCheckBox *> boxes = dialog.checkBoxes();
        for (int i : tick)
            boxes.at(i)->setChecked(true);
        answerFileDialog(path);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.pushButtonExport()->click();
        return accepted.size() == 1;
    }

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        // Rooms 1 and 3 are named alike.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_id,region_name) values(1,'Villa')")));
        QVERIFY(g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground')")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1'),"
            "(2,1,1,'Kitchen','room_2'),(3,1,1,'Hall','room_3')")));
    }

    // The twelve months oldest first by their numbers, each cell as shown, totals of the texts.
    void meterBlock_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<float>("used");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QStringList>("total");
        QTest::newRow("a March meter")
            << 3 << -1.0f << "EUR"
            << QStringList{"Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}
            << "Apr|11.25|12.0" << QStringList{"Total", "69.00", "78.0"};
        // Months never filled: every number 0 reads as December.
        QTest::newRow("never filled") << 0 << 0.0f << "" << QString(QStringLiteral("Dec ").repeated(12)).trimmed().split(QLatin1Char(' ')) << "Dec|0.00|0.0"
                                      << QStringList{"Total", "0.00", "0.0"};
        // The total adds the shown texts, not the values behind them.
        QTest::newRow("twelve months of 0.004") << 12 << 0.004f << "kr" << QStringList{} << "Jan|0.00|12.0"
                                                << QStringList{"Total", "0.00", "78.0"};
    }
    void meterBlock()
    {
        QFETCH(int, current);
        QFETCH(float, used);
        QFETCH(QString, unit);
        QFETCH(QStringList, months);
        QFETCH(QString, firstRow);
        QFETCH(QStringList, total);
        EnergyMeterData data = meter(1, current, qPrintable(unit), used);
        if (current == 0)
            data = EnergyMeterData{};
        const QList<QStringList> rows = EnergyConsumptionExportDlg::meterBlock(data, 2);
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows.at(0), QStringList{"Energy Meter 2 Last 12 Months Energy Consumption"});
        QCOMPARE(rows.at(1), QStringList({"Month", "Energy Consumption(KW.H)", QStringLiteral("Energy Cost(%1)").arg(unit)}));
        if (!months.isEmpty())
            QCOMPARE(column(rows.mid(2, 12), 0), months);
        QCOMPARE(rows.at(2).join(QLatin1Char('|')), firstRow);
        QCOMPARE(rows.at(14), total);
    }

    // A box per block named "region-floor-room", carrying the room id; a missing room gives empty parts.
    void checkBoxes()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(2, 3), meter(1, 3), meter(9, 3)});
        dialog.initDlgCtrl();
        QStringList seen;
        for (QtMaterialCheckBox *box : dialog.checkBoxes())
            seen << QStringLiteral("%1 %2 %3").arg(box->text(), QString::number(box->property("room_id").toInt()),
                                                   QString::number(box->isChecked()));
        QCOMPARE(seen, QStringList({"Villa-Ground-Kitchen 2 0", "Villa-Ground-Hall 1 0", "-- 9 0"}));
    }

    // Two rooms ticked: two sheets in box order, each block from row 1, the title merged.
    void twoRoomsTwoSheets()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(2, 3), meter(1, 6, "USD")});
        dialog.initDlgCtrl();
        dialog.show();
        const QString path = m_dir.filePath(QStringLiteral("two.xlsx"));
        QVERIFY(exportTo(dialog, {0, 1}, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(seen.value(QStringLiteral("sheets")).toArray(),
                 QJsonArray({"Villa-Ground-Kitchen", "Villa-Ground-Hall"}));
        const QList<QStringList> kitchen = sheetRows(seen, QStringLiteral("Villa-Ground-Kitchen"), 1, 16);
        QCOMPARE(kitchen.at(0), QStringList({"Energy Meter 1 Last 12 Months Energy Consumption", "<none>", "<none>"}));
        QCOMPARE(column(kitchen.mid(2, 12), 0),
                 QStringList({"Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
        QCOMPARE(kitchen.at(14), QStringList({"Total", "69.00", "78.0"}));
        QCOMPARE(kitchen.at(15), QStringList({"<none>", "<none>", "<none>"}));
        const QList<QStringList> hall = sheetRows(seen, QStringLiteral("Villa-Ground-Hall"), 1, 3);
        QCOMPARE(hall.at(1).at(2), QStringLiteral("Energy Cost(USD)"));
        QCOMPARE(hall.at(2).at(0), QStringLiteral("Jul"));
        const QJsonObject merges = seen.value(QStringLiteral("merges")).toObject();
        QCOMPARE(merges.value(QStringLiteral("Villa-Ground-Kitchen")).toArray(), QJsonArray{"A1:C1"});
        QCOMPARE(merges.value(QStringLiteral("Villa-Ground-Hall")).toArray(), QJsonArray{"A1:C1"});
    }

    // Two blocks of one room share its sheet, the second directly under the first's totals;
    // an unticked room gets no sheet.
    void twoBlocksOfOneRoom()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(1, 3), meter(2, 3), meter(1, 5)});
        dialog.initDlgCtrl();
        dialog.show();
        const QString path = m_dir.filePath(QStringLiteral("blocks.xlsx"));
        QVERIFY(exportTo(dialog, {0}, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(seen.value(QStringLiteral("sheets")).toArray(), QJsonArray{"Villa-Ground-Hall"});
        const QList<QStringList> rows = sheetRows(seen, QStringLiteral("Villa-Ground-Hall"), 1, 31);
        QCOMPARE(rows.at(0).at(0), QStringLiteral("Energy Meter 1 Last 12 Months Energy Consumption"));
        QCOMPARE(rows.at(14).at(0), QStringLiteral("Total"));
        QCOMPARE(rows.at(15).at(0), QStringLiteral("Energy Meter 2 Last 12 Months Energy Consumption"));
        QCOMPARE(rows.at(17).at(0), QStringLiteral("Jun"));
        QCOMPARE(rows.at(29).at(0), QStringLiteral("Total"));
        QCOMPARE(rows.at(30), QStringList({"<none>", "<none>", "<none>"}));
        QCOMPARE(seen.value(QStringLiteral("merges")).toObject().value(QStringLiteral("Villa-Ground-Hall")).toArray(),
                 QJsonArray({"A1:C1", "A16:C16"}));
    }

    // Rooms named alike get two valid sheets, not one overwritten or a refused file.
    void roomsNamedAlike()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(1, 3), meter(3, 8)});
        dialog.initDlgCtrl();
        dialog.show();
        const QString path = m_dir.filePath(QStringLiteral("alike.xlsx"));
        QVERIFY(exportTo(dialog, {0, 1}, path));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        const QJsonArray sheets = seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("sheets")).toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets.at(0).toString(), QStringLiteral("Villa-Ground-Hall"));
        QVERIFY(sheets.at(1).toString() != sheets.at(0).toString());
        QCOMPARE(sheetRows(seen, sheets.at(1).toString(), 3, 3).at(0).at(0), QStringLiteral("Sep"));
    }

    // Nothing ticked, or the save question cancelled: the dialog stays open, no file; only
    // the first says so, on the dialog's own snackbar.
    void staysOpen()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(1, 3)});
        dialog.initDlgCtrl();
        dialog.show();
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        QSignalSpy bus(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.pushButtonExport()->click();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("No energy consumption information."));
        QVERIFY(accepted.isEmpty());
        setIniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), QStringLiteral("/kept"));
        QVERIFY(!exportTo(dialog, {0}, QString()));
        QCOMPARE(said.size(), 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(bus.isEmpty());
        QString folder;
        iniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), folder);
        QCOMPARE(folder, QStringLiteral("/kept"));
    }

    // A file that cannot be written is told on the dialog, which stays open: never "Export successfully".
    void failedSaveStaysOpen()
    {
        EnergyConsumptionExportDlg dialog;
        dialog.setEnergyMeterData({meter(1, 3)});
        dialog.initDlgCtrl();
        dialog.show();
        QSignalSpy said(&dialog, &MyDialog::signalsInformation);
        const QString path = m_dir.filePath(QStringLiteral("gone/energy.xlsx"));
        QVERIFY(!exportTo(dialog, {0}, path));
        QCOMPARE(said.size(), 1);
        const QString text = said.at(0).at(0).toString();
        QVERIFY2(text.startsWith(QLatin1String("Export failed: ")) && text.contains(path), qPrintable(text));
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestEnergyConsumptionExport)
#include "tst_energyconsumptionexport.moc"
