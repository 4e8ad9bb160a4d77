#pragma once

#include "core/lightrecord.h"
#include "frame/mydialog.h"

#include <QColor>
#include <QList>
#include <QTimer>

class ColorPickerCtrl;
class QGridLayout;
class QtMaterialLabel;
class SliderCtrl;

// The colour of one colour light, full screen: red, green, blue (and white
// when the light has that channel) for a multi-channel light, hue, saturation
// and brightness for a colour light on one device, with the colour wheel.
// Pressing the wheel's centre accepts; the caller then reads `light`.
class ColorSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ColorSelectDlg(LightRecord record, QWidget *parent = nullptr);

    // A copy of the light; only its levels change, and only on acceptance.
    LightRecord light;

    ColorPickerCtrl *picker() const { return m_picker; }
    // The rows' sliders, top to bottom.
    QList<SliderCtrl *> sliders() const { return m_sliders; }
    QList<QtMaterialLabel *> valueLabels() const { return m_values; }

public slots:
    void initDlgCtrl();
    void valueChanged(int value);
    void colorChanged(QColor color);
    void colorSelected();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Row { Red = 0, Green = 1, Blue = 2, White = 3, Hue = 0, Saturation = 1, Brightness = 2 };

    bool isMultiChannel() const;
    bool isColorLight() const;
    void addRow(QGridLayout *grid, const QString &caption, int maximum);
    void setSlider(int row, int value);
    int slider(int row) const;

    ColorPickerCtrl *m_picker = nullptr;
    QList<SliderCtrl *> m_sliders;
    QList<QtMaterialLabel *> m_values;
    QTimer m_startTimer;
};
