#pragma once

#include "core/energyrecord.h"
#include "frame/mydialog.h"

#include <QList>
#include <QTimer>

class QButtonGroup;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialRadioButton;
class RefreshingCtrl;

class BarChartView;

// "Energy Consumption": the bar chart of what one device channel used, a bar
// per day of the last 30 days ("Monthly") or per month of the last 12
// ("Annualy"), as kWh or as their price. It asks the device first for its
// energy channel table (once per entry), then for the channel's records, each
// request resent every second until answered, at most ten times.
class PageEnergyConsumption : public MyDialog
{
    Q_OBJECT

public:
    PageEnergyConsumption(const QString &id, const QString &name, QWidget *parent = nullptr);

    // Test seam: the period of the resend timer.
    static void setRetryPeriod(int ms);

    bool isAnnual() const;
    bool isPriceView() const { return m_priceView; }
    bool isDone() const { return m_done; }
    QList<EnergyChannelEntry> channelTable() const { return m_table; }
    QList<EnergyRecord> records() const { return m_records; }
    // What the chart shows.
    QString seriesLabel() const;
    QStringList categories() const;
    QList<double> values() const;
    double axisMaximum() const;

    QtMaterialLabel *labelRefresh() const { return m_labelRefresh; }
    QtMaterialRadioButton *radioButtonMonthly() const { return m_monthly; }
    QtMaterialRadioButton *radioButtonAnnual() const { return m_annual; }
    QtMaterialFlatButton *pushButtonConsumptionPrice() const { return m_consumptionPrice; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }

public slots:
    void slotsPageEnter(QString name, QString id);
    void labelRefresh_pressed();
    void stopRefresh();
    void slotsGetStatus();
    void finishRefresh();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void radioButtonEnergyConsumptionType_clicked();
    void pushButtonConsumptionPrice_clicked();

private:
    void clearChart();
    void fillChart();
    void requestRecords();

    QString m_channelName;
    int m_subnetId = 0;
    int m_deviceId = 0;
    int m_channel = 0;
    bool m_priceView = false;
    bool m_tableReceived = false;
    bool m_done = false;
    // The last phase went unanswered ten times.
    bool m_lost = false;
    quint8 m_tries = 0;
    QList<EnergyChannelEntry> m_table;
    QList<EnergyRecord> m_records;
    QTimer m_pollTimer;
    QTimer m_finishTimer;

    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QtMaterialRadioButton *m_monthly = nullptr;
    QtMaterialRadioButton *m_annual = nullptr;
    QButtonGroup *m_group = nullptr;
    QtMaterialFlatButton *m_consumptionPrice = nullptr;
    BarChartView *m_chartView = nullptr;
};
