#pragma once

#include "core/lightrecord.h"
#include "core/schedule.h"
#include "frame/mydialog.h"

#include <QList>

class ColorLabel;
class LightSliderCtrl;
class QtMaterialCheckBox;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Edits one schedule number of one light (or of the light page's "All" tile),
// full screen: enabled, time point (time of day, sunrise, sunset) with its
// offset, hour and minute, weekdays, and the level or colour. It works on
// copies: the caller sets light, scheduleList, scheduleNo and isAll, calls
// initDlgCtrl and runs it; only when it is accepted does the caller take light
// and scheduleList back. It sends nothing.
class LightScheduleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit LightScheduleDlg(LightRecord light, QWidget *parent = nullptr);
    ~LightScheduleDlg() override;

    LightRecord light;
    QList<schedule> scheduleList;
    int scheduleNo = 0;
    bool isAll = false;

    void initDlgCtrl();

    QtMaterialCheckBox *enableBox() const { return m_enable; }
    QtMaterialComboBox *timeCombo() const { return m_timeCombo; }
    QtMaterialComboBox *offsetCombo() const { return m_offsetCombo; }
    QtMaterialLineEdit *hourEdit() const { return m_hour; }
    QtMaterialLineEdit *minuteEdit() const { return m_minute; }
    // Monday first, as shown.
    QList<QtMaterialCheckBox *> dayBoxes() const { return m_days; }
    LightSliderCtrl *slider() const { return m_slider; }
    ColorLabel *swatch() const { return m_swatch; }
    QtMaterialLabel *onOffPicture() const { return m_onOff; }
    QString onOffPicturePath() const { return m_onOffPath; }
    QtMaterialFlatButton *saveButton() const { return m_save; }

public slots:
    void textChanged(QString text);
    void editingFinished();
    void comboBoxChange(int index);
    void valueChanged(int value);
    void pushButtonSave_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isMultiChannel() const { return light.light_type == LightTypeMultiChannel; }
    bool isColorLight() const { return light.light_type == LightTypeColor; }
    // The slots whose records the multi-channel light edits (white only with an address).
    int channelSlots() const;
    bool matchesSlot(const schedule &s, int slot) const;
    // Position of the record the controls show; -1 when there is none.
    int shownIndex() const;
    void fillFrom(const schedule &s);
    void showOnOff(bool on);
    void setTimeFieldsVisible(bool visible);
    void pickMultiChannelColor();
    void pickColor();

    QtMaterialCheckBox *m_enable = nullptr;
    QtMaterialComboBox *m_timeCombo = nullptr;
    QtMaterialComboBox *m_offsetCombo = nullptr;
    QtMaterialLineEdit *m_hour = nullptr;
    QtMaterialLabel *m_colon = nullptr;
    QtMaterialLineEdit *m_minute = nullptr;
    QList<QtMaterialCheckBox *> m_days;
    LightSliderCtrl *m_slider = nullptr;
    ColorLabel *m_swatch = nullptr;
    QtMaterialLabel *m_onOff = nullptr;
    QString m_onOffPath;
    QtMaterialFlatButton *m_save = nullptr;
};
