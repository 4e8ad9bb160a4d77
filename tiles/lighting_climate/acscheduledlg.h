#pragma once

#include "core/schedule.h"
#include "frame/mydialog.h"

#include <QList>

class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Adds, changes or deletes one schedule entry of an air conditioner or floor
// heating, full screen. The caller sets the public members, calls initDlgCtrl
// and runs it; once accepted, currentSchedule holds the entry to write (byte 4
// 0x80 save or 0xFF delete). It sends nothing and stores nothing.
class ACScheduleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ACScheduleDlg(QWidget *parent = nullptr);

    schedule currentSchedule;
    // The channel's entries; adding takes the smallest number none of them has.
    QList<schedule> scheduleList;
    int temperatureUnit = 0;  // 0 or less Celsius, else Fahrenheit
    int maxCount = 64;
    bool isEdit = false;

    void initDlgCtrl();
    // The number for a new entry, or -1 when the channel is full.
    int nextFreeScheduleNo() const;

    QtMaterialLineEdit *temperatureEdit() const { return m_temperature; }
    QtMaterialLineEdit *hourEdit() const { return m_hour; }
    QtMaterialLineEdit *minuteEdit() const { return m_minute; }
    QtMaterialLabel *unitLabel() const { return m_unit; }
    QtMaterialLabel *onOffPicture() const { return m_onOff; }
    // Monday first, as shown.
    QList<QtMaterialCheckBox *> dayBoxes() const { return m_days; }
    QtMaterialFlatButton *addButton() const { return m_add; }
    QtMaterialFlatButton *updateButton() const { return m_update; }
    QtMaterialFlatButton *deleteButton() const { return m_delete; }

private slots:
    void textChanged(QString text);
    void editingFinished();
    void pushButtonAddSchedule_clicked();
    void pushButtonUpdateSchedule_clicked();
    void pushButtonDeleteSchedule_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool anyDayChecked() const;
    // Bytes 5 to 11 from the controls.
    void refill();
    void showOnOff();

    int onOffState = 0;
    QtMaterialLineEdit *m_temperature = nullptr;
    QtMaterialLineEdit *m_hour = nullptr;
    QtMaterialLineEdit *m_minute = nullptr;
    QtMaterialLabel *m_unit = nullptr;
    QtMaterialLabel *m_onOff = nullptr;
    QList<QtMaterialCheckBox *> m_days;
    QtMaterialFlatButton *m_add = nullptr;
    QtMaterialFlatButton *m_update = nullptr;
    QtMaterialFlatButton *m_delete = nullptr;
};
