#pragma once

#include "core/climatecommands.h"
#include "tiles/lighting_climate/climatetile.h"

class ModeSpeedItem;

// The tile of one air conditioner. Type 0 speaks the air-conditioner commands
// of the bus: a refresh reads model and firmware, temperature unit, supported
// modes and fan speeds, temperature limits and the state; the user's changes
// go out as one state command, resent until acknowledged. Type 1 is driven
// through a panel's universal switches: the tile keeps the state itself (its
// row is the state) and reads only the room temperature from the device.
class ACItem : public ClimateTile
{
    Q_OBJECT

public:
    ACItem(AirConditionerRecord record, bool inOverlay, QWidget *parent = nullptr);

    ModeSpeedItem *modeItem() const { return m_modeItem; }
    ModeSpeedItem *speedItem() const { return m_speedItem; }

    // The pause between two universal-switch commands of one sequence.
    static constexpr int kSwitchPauseMs = 50;

private slots:
    void valueChanged(int value);
    void slotsACStatus(int status);
    void slotsEdit(int value);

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
    int acIndex() const { return m_record.channel - 1; }
    bool usesChannelForm() const { return m_record.channel > 1; }
    // Modes that have their own set temperature and fan speeds.
    bool modeHasSetting() const;
    int &setTemperature();
    int setTemperature() const;
    // The decoded replies.
    void takeUnit(int unit);
    void takeFunction(const AcFunctionState &function);
    void takeLimits(const AcLimitsState &limits);
    void takeState(const AcState &state);
    void takeRoomTemperature(int temperature);

    // Universal-switch sequences of a type-1 air conditioner.
    void switchPower();
    void switchMode();
    void switchSpeed();
    void switchTemperature();
    static void pauseBetweenSwitches();

    bool m_unitRead = false;
    bool m_functionRead = false;
    bool m_limitsRead = false;
    ModeSpeedItem *m_modeItem = nullptr;
    ModeSpeedItem *m_speedItem = nullptr;
};
