#pragma once

#include "core/watermanagerrecord.h"

#include <QWidget>

// The left half of the water manager tile: the tank filled to the measured
// level with its volume and capacity limits, and a ring gauge of the water
// temperature. It sends nothing; the tile hands it the values.
class WaterTankTempItem : public QWidget
{
    Q_OBJECT

public:
    explicit WaterTankTempItem(WaterManagerRecord record, QWidget *parent = nullptr);

    void setValues(int temperature, int tankReading, bool temperatureValid);
    float levelFraction() const;
    // The texts as drawn: volume with unit, and the gauge's temperature.
    QString volumeText() const;
    QString temperatureText() const;
    int temperature() const { return m_temperature; }
    int tankReading() const { return m_tankReading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WaterManagerRecord m_record;
    int m_temperature = 0;
    int m_tankReading = 0;
    bool m_temperatureValid = false;
};
