#pragma once

#include "core/energymeterdata.h"
#include "frame/mydialog.h"

#include <QList>

class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialGroupBox;

// "Energy Consumption Export": the energy meters' last twelve months written
// into a workbook, a sheet per ticked room and a 15-row block per meter of the
// room. The figures come from the Energy Meter page, which read them.
class EnergyConsumptionExportDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit EnergyConsumptionExportDlg(QWidget *parent = nullptr);

    // Set by the caller before initDlgCtrl().
    void setEnergyMeterData(const QList<EnergyMeterData> &data) { m_data = data; }
    // A check box per block, named "region-floor-room", in block order.
    void initDlgCtrl();

    QList<QtMaterialCheckBox *> checkBoxes() const;
    QtMaterialFlatButton *pushButtonExport() const { return m_export; }
    QtMaterialFlatButton *pushButtonCancel() const { return m_cancel; }

    // The cells of one meter block as the sheet gets them, from row r on:
    // title, column titles, twelve months oldest first, totals.
    static QList<QStringList> meterBlock(const EnergyMeterData &data, int number);

public slots:
    void pushButtonExport_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<EnergyMeterData> m_data;
    QtMaterialGroupBox *m_groupBox = nullptr;
    QtMaterialFlatButton *m_export = nullptr;
    QtMaterialFlatButton *m_cancel = nullptr;
};
