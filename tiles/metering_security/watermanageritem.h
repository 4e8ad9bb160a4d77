#pragma once

#include "core/watermanager.h"
#include "core/watermanagerrecord.h"
#include "tiles/common/pollingtile.h"

#include <QList>
#include <QStringList>

class BarChartView;

class QtMaterialLabel;
class WaterTankTempItem;
struct MeterClock;
struct WaterHistory;

// The tile of one water manager. A poll reads, in this order, the tank input,
// the water temperature, the pump state, the meter's clock and the meter's
// monthly readings, skipping the devices not set up; each reply sends the next
// read at once and a tick repeats the one outstanding. The ten sends of a poll
// are counted together, replies do not start a new count. The switch toggles
// the pump between 0 and 100 with its own resend.
class WaterManagerItem : public PollingTile
{
    Q_OBJECT

public:
    // The read flags: a set bit is done or not needed.
    enum ReadFlag { TankRead = 1, TemperatureRead = 2, PumpRead = 4, MeterDateRead = 8, HistoryRead = 16 };

    explicit WaterManagerItem(WaterManagerRecord record, QWidget *parent = nullptr);

    WaterManagerRecord record() const { return m_record; }
    int readFlags() const { return m_readFlags; }
    int pumpLevel() const { return m_pumpLevel; }
    int meterYear() const { return m_meterYear; }
    int meterMonth() const { return m_meterMonth; }
    int meterDay() const { return m_meterDay; }
    QVector<WaterMonthValue> monthValues() const { return m_monthValues; }
    WaterTankTempItem *tank() const { return m_tank; }
    QtMaterialLabel *pumpSwitch() const { return m_pumpSwitch; }
    bool pumpShowsOn() const { return m_pumpShowsOn; }
    // The chart as shown: "year/month" labels, oldest first, the bars and the top of the axis.
    QStringList chartMonths() const;
    QList<qreal> chartValues() const;
    qreal chartTop() const;

public slots:
    void labelWaterPump_pressed();

protected:
    void sendRead() override;
    void sendCommand() override;
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool tankSetUp() const;
    bool temperatureSetUp() const;
    bool pumpSetUp() const;
    bool meterSetUp() const;
    // Sends the first read still needed; false when none is.
    bool sendNextRead();
    // After a reply: the next read at once, or the poll is done and logged.
    void readDone(int flag);

    void takeTank(int reading);
    void takeTemperature(int temperature);
    void takePumpState(int level);
    void takeMeterDate(const MeterClock &clock);
    void takeHistory(const WaterHistory &history);
    void takePumpSwitched(int level);

    void showPump(int level);
    void writeStatusLog();
    void updateChart();
    void clearChart();

    WaterManagerRecord m_record;
    int m_temperature = 0;
    int m_tankReading = 0;
    int m_pumpLevel = 0;
    int m_meterYear = 0;
    int m_meterMonth = 0;
    int m_meterDay = 0;
    int m_readFlags = 0;
    bool m_pumpShowsOn = false;
    // A press resets only the flags; the values shown stay.
    bool m_pressing = false;
    // The last send was the pump command (for the give-up text).
    bool m_commanding = false;
    QVector<WaterMonthValue> m_monthValues;
    WaterTankTempItem *m_tank = nullptr;
    BarChartView *m_chartView = nullptr;
    QtMaterialLabel *m_pumpSwitch = nullptr;
};
