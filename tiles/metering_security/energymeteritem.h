#pragma once

#include "core/energymeterdata.h"
#include "core/energytariff.h"
#include "core/powermeterrecord.h"
#include "tiles/common/pollingtile.h"

#include <QColor>
#include <QStringList>

class BarChartView;
class EnergyMeterBasicItem;
struct MeterClock;
struct MeterEnergyRecord;
struct MeterLiveValues;
struct MeterPrices;

// The tile of a room's energy meter. A refresh runs the meter's read chain
// (one bit per step in stepFlags; an accepted reply sets its bit and sends the
// first step still clear at once, a tick repeats it): type 0 reads its
// tariff, clock, period table, live values and thirteen monthly readings;
// type 1 the clock, then the live values and readings of its one or three
// phase devices; type 2 the clock, the whole tariff, the live values and the
// readings of its channel. Once the readings are in, the gauge card shows the
// cost per hour and the chart the last twelve months' costs. It only reads;
// replies change the tile's copy of the record, never the database.
class EnergyMeterItem : public PollingTile
{
    Q_OBJECT

public:
    EnergyMeterItem(PowerMeterRecord record, const QColor &color, QWidget *parent = nullptr);

    // The last twelve months of the last completed chain (kept across refreshes).
    EnergyMeterData energyData() const { return m_data; }
    PowerMeterRecord record() const { return m_record; }

    int stepFlags() const { return m_state.stepFlags; }
    int phaseCount() const { return m_state.phaseCount; }
    int meterMonth() const { return m_state.meterMonth; }
    int currentSeason() const { return m_state.currentSeason; }
    float costPerHour() const { return m_costPerHour; }
    EnergyMeterBasicItem *gauge() const { return m_gauge; }
    // The chart as shown: month names and bar values, oldest first, and the
    // top of the value axis.
    QStringList chartMonths() const;
    QList<qreal> chartValues() const;
    qreal chartTop() const;

protected:
    void sendRead() override;
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void updateStatus();

private:
    // What one refresh has read; cleared by every reset.
    struct MeterState
    {
        int phaseCount = 0;
        int seasonStart = 0;
        int seasonEnd = 0;
        int tariffMode = 0;
        int currentSeason = 0;
        int meterYear = 0;
        int meterMonth = 0;
        int meterDay = 0;
        int meterHour = 0;
        int meterMinute = 0;
        int meterSecond = 0;
        float periodPrices[4] = {};
        float otherPeriodPrices[4] = {};
        float otherLadder[4] = {};
        int otherDegree[3] = {};
        float voltage = 0;
        float current = 0;
        float power = 0;
        float phaseVoltage[3] = {};
        float phaseCurrent[3] = {};
        float phasePower[3] = {};
        PeriodStart periodTable[10] = {};
        float monthToDate[5] = {};
        float readings[13][5] = {};
        float phaseReadings[3][13][5] = {};
        int readingIndex = 3;
        int stepFlags = 0;
        int livePhaseFlags = 0;
        int readingPhaseFlags = 0;
    };

    bool isMeter(const BusReply &reply) const;
    // 1..3 when the reply comes from that phase device, else 0.
    int phaseOf(const BusReply &reply) const;
    // The phase device the live or reading step asks next; false when none.
    bool phaseTarget(int answeredFlags, int &subnet, int &device) const;
    // Bits set, tries cleared, the first step still clear sent at once.
    void stepDone(int bits);

    void sendOrvoStep();
    void sendDevicesStep();
    void sendChannelStep();
    void sendLiveRead();
    void sendReadingRead();

    void takeClock(const MeterClock &clock);
    // Types 0 and 1: replies of the meter and its phase devices.
    void takeOrvoReply(const BusReply &reply);
    // Type 0's tariff, phase devices and period table; false when the reply is none of them.
    bool takeTariffReply(const BusReply &reply, int phase);
    void takeTariffPrices(const MeterPrices &prices);
    void takeLiveValues(const MeterLiveValues &live, int phase, int liveBit);
    void takeReading(const MeterEnergyRecord &record, int phase, int readingBit);
    void takeThreePhaseReply(const BusReply &reply);
    // The mean voltage and the summed current and power of the three phases.
    void combinePhases();
    void liveValuesDone(int liveBit);
    // The record asked for into readings; the chain ends after record 15.
    void storeReading(const MeterEnergyRecord &record, int readingBit);
    void readingsComplete(int readingBit);

    float currentTouPrice() const;
    void updateChart();
    void clearChart();

    PowerMeterRecord m_record;
    QColor m_color;
    MeterState m_state;
    EnergyMeterData m_data;
    float m_costPerHour = 0;
    EnergyMeterBasicItem *m_gauge = nullptr;
    BarChartView *m_chartView = nullptr;
};
