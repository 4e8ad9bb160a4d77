#pragma once

#include "core/sensorrecord.h"
#include "tiles/common/pollingtile.h"

#include <utility>

// A square card of one security sensor: its name, its picture in green or
// red, and "secure", "not secure" or "unknown". It reads the sensor's device
// (no model and firmware read first) and turns the channel's byte of the
// reply form of its type, with the row's condition, into a state; each state
// becomes a sentence in the event log. A sensor type that no reply form
// answers is never read.
class SecuritySensorItem : public PollingTile
{
    Q_OBJECT

public:
    SecuritySensorItem(SensorRecord record, bool inOverlay, QWidget *parent = nullptr);

    SensorRecord record() const { return m_record; }
    // The last channel byte and the state it gave.
    std::pair<int, SensorState> status() const { return {m_value, m_state}; }

    // The picture of a sensor's icon name in the set of the state.
    static QString picturePath(const QString &iconName, SensorState state);
    // "secure", "not secure" or "unknown".
    static QString stateText(SensorState state);
    static QColor stateColor(SensorState state);

protected:
    void paintEvent(QPaintEvent *event) override;

    void sendRead() override;
    void sendCommand() override {}
    QList<VersionSource> versionSources() const override { return {}; }
    void takeVersion(int, const DeviceVersion &) override {}
    void handleReply(const BusReply &reply) override;
    void clearProgress() override;
    QString deviceName() const override;

private:
    SensorRecord m_record;
    int m_value = 0;
    SensorState m_state = SensorStateUnknown;
};
