#pragma once

#include <QString>
#include <QWidget>

// The gauge card of the energy meter tile: a ring with the meter picture and
// the power draw in kW, and below it voltage, current and the cost per hour.
// It only paints what setValues gave it; a value not yet valid shows "...".
class EnergyMeterBasicItem : public QWidget
{
    Q_OBJECT

public:
    explicit EnergyMeterBasicItem(QWidget *parent = nullptr);

    void setValues(float voltage, float current, float power, float costPerHour, const QString &unit, bool liveValid,
                   bool costValid);

    // The texts as painted: power, voltage, current, cost per hour.
    QString powerText() const;
    QString voltageText() const;
    QString currentText() const;
    QString costText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_liveValid = false;
    bool m_costValid = false;
    float m_voltage = 0;
    float m_current = 0;
    float m_power = 0;
    float m_costPerHour = 0;
    QString m_unit;
};
