#pragma once

#include "core/climatecommands.h"
#include "tiles/lighting_climate/climatetile.h"

// The tile of one floor heating: the air-conditioner card without mode and fan
// speed, with its own commands. A refresh reads model and firmware, the set
// temperature limits and the state; the power icon and the slider send a power
// or a temperature command, resent until acknowledged.
class FloorHeatItem : public ClimateTile
{
    Q_OBJECT

public:
    FloorHeatItem(AirConditionerRecord record, bool inOverlay, QWidget *parent = nullptr);

private slots:
    void valueChanged(int value);
    void slotsACStatus(int status);

protected:
    void sendRead() override;
    void sendCommand() override;
    void handleDeviceReply(const BusReply &reply) override;
    void clearProgress() override;
    void powerPressed() override;
    void showSetting() override;
    QString statusSentence(int &logType) const override;
    QString logKey() const override;

private:
    int fhIndex() const { return m_record.channel - 1; }
    // The decoded replies.
    void takeLimits(const FloorHeatLimits &limits);
    void takeState(const FloorHeatState &state);
    void takeSetting(const FloorHeatSetting &setting);

    bool m_limitsRead = false;
    // The pending command sets the temperature (else it switches the power).
    bool m_temperatureCommand = false;
};
