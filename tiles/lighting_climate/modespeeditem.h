#pragma once

#include "frame/dynamicwidget.h"

#include <QString>

// The round picture button of an air conditioner's mode (AcMode) or fan speed
// (FanSpeed), with an optional caption; a press reports the shown code.
class ModeSpeedItem : public DynamicWidget
{
    Q_OBJECT

public:
    // kind: ModeSpeedKindFanSpeed for a fan speed, any other value for a mode.
    ModeSpeedItem(int kind, int value, const QString &caption, QWidget *parent = nullptr);

    void setValue(int value);
    int value() const { return m_value; }
    int kind() const { return m_kind; }
    QString caption() const { return m_caption; }

    // The picture of a code; codes without a picture of their own show cool or auto.
    static QString picturePath(int kind, int value);

signals:
    void signalsEdit(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsPressed();

private:
    int m_kind;
    int m_value;
    QString m_caption;
};
