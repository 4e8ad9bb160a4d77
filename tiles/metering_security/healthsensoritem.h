#pragma once

#include "core/healthsensorreading.h"
#include "core/healthsensorrecord.h"
#include "tiles/common/pollingtile.h"

// The tile of one indoor health sensor: a ring gauge of the health index with
// its status, the temperature, humidity and noise, and a ring per gas grade
// (CO, CO2, VOC). A refresh sends the one status read until it is answered;
// each reply is graded, painted and logged.
class HealthSensorItem : public PollingTile
{
    Q_OBJECT

public:
    explicit HealthSensorItem(HealthSensorRecord record, QWidget *parent = nullptr);

    HealthSensorRecord record() const { return m_record; }
    bool dataReceived() const { return finished(); }
    HealthSensorReading reading() const { return m_reading; }
    HealthIndex healthIndex() const { return m_index; }

    static QString statusSentence(const HealthSensorReading &reading);

protected:
    void sendRead() override;
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;

    void paintEvent(QPaintEvent *event) override;

private:
    void paintGauge(QPainter &painter, const QColor &tile);
    void paintReadings(QPainter &painter, int column);
    void paintGasRing(QPainter &painter, int column, const QColor &tile, const char *label, int grade);

    HealthSensorRecord m_record;
    HealthSensorReading m_reading;
    HealthIndex m_index;
};
