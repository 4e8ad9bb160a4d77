#pragma once

#include <QString>
#include <QWidget>

class QtMaterialFlatButton;
class QtMaterialLabel;

// One channel of a room in a list: its name at the left and a button at the
// right that reports the channel, for the page to open its detail.
class DetailItem : public QWidget
{
    Q_OBJECT

public:
    DetailItem(const QString &buttonText, const QString &name, int subnet_id, int device_id, int channel,
               QWidget *parent = nullptr);

    QtMaterialFlatButton *button() const { return m_button; }

signals:
    void signalsItemChanged(QString name, int subnet_id, int device_id, int channel);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void pushButtonOk_clicked();

private:
    QString m_name;
    int m_subnetId;
    int m_deviceId;
    int m_channel;
    QtMaterialLabel *m_label = nullptr;
    QtMaterialFlatButton *m_button = nullptr;
};
