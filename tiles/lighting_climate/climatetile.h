#pragma once

#include "core/airconditionerrecord.h"
#include "tiles/common/pollingtile.h"

#include <QTimer>

class QGridLayout;
class QtMaterialLabel;
class SliderCtrl;

// What the air-conditioner and floor-heating tiles share: the record and its
// row in tbl_air_conditioner, the card with name, room temperature, power icon,
// set temperature and its slider, the model and firmware read that starts every
// refresh, and the status sentence with its check against the project's
// indoor temperature range.
class ClimateTile : public PollingTile
{
    Q_OBJECT

public:
    AirConditionerRecord record() const { return m_record; }
    // Logs the status sentence: "device status", or "device alert" when the
    // set temperature lies outside the project's indoor temperature range.
    void writeStatusLog();

    // "°C" for a device that counts in Celsius (unit 0 or less), else "°F".
    QString unitText() const;
    static QString unitTextOf(const AirConditionerRecord &record);

    QtMaterialLabel *nameLabel() const { return m_name; }
    QtMaterialLabel *powerIcon() const { return m_powerIcon; }
    QtMaterialLabel *temperatureIcon() const { return m_temperatureIcon; }
    QtMaterialLabel *roomTemperatureLabel() const { return m_roomTemperature; }
    QtMaterialLabel *setTemperatureLabel() const { return m_setTemperature; }
    SliderCtrl *slider() const { return m_slider; }
    QString powerIconPath() const;
    // The power picture of a device that is on (status above 0) or off.
    static QString powerIconPathOf(const AirConditionerRecord &record);

public slots:
    // Shows the record: room temperature, power picture, then the tile's own setting.
    void updateStatus();

protected:
    ClimateTile(AirConditionerRecord record, bool inOverlay, QWidget *parent);

    // The tile's grid, holding the header at row 0 and the set temperature at row 1.
    QGridLayout *tileGrid() const { return m_grid; }

    // Replies of the device's own address only, handed to handleDeviceReply.
    void handleReply(const BusReply &reply) final;
    virtual void handleDeviceReply(const BusReply &reply) = 0;
    // The device's model and firmware, read first in every refresh, kept in
    // the record and its row.
    QList<VersionSource> versionSources() const final;
    void takeVersion(int slot, const DeviceVersion &version) final;
    QString deviceName() const override;

    // The power icon was pressed.
    virtual void powerPressed() = 0;
    virtual QString statusSentence(int &logType) const = 0;
    virtual QString logKey() const = 0;

    // "room temperature is %d%s" with the room temperature and unit.
    QString roomTemperatureSentence() const;
    // The limit text appended when temperature leaves the project's range;
    // logType becomes 1 then, else 0.
    QString limitAlert(int temperature, int &logType) const;

    // The set temperature and the tile's own controls, as updateStatus ends.
    virtual void showSetting() = 0;
    // A reply told the device's state: the refresh is done, shown and logged.
    void stateReported();
    // A reply answered one read of the chain: the next goes out at once.
    void readAnswered();

    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    AirConditionerRecord m_record;
    bool m_ready = false;
    QTimer m_updateTimer;

private:
    QGridLayout *m_grid = nullptr;
    QtMaterialLabel *m_name = nullptr;
    QtMaterialLabel *m_powerIcon = nullptr;
    QtMaterialLabel *m_temperatureIcon = nullptr;
    QtMaterialLabel *m_roomTemperature = nullptr;
    QtMaterialLabel *m_setTemperature = nullptr;
    SliderCtrl *m_slider = nullptr;
};
