/*
 * Exposes shift and thumbColor as properties so that the switch's states can assign them and its
 * animations can drive them by name.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QtMaterialSwitch;

// The round knob of a switch; shift 0 is off, 1 is on.
class QtMaterialSwitchThumb : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal shift WRITE setShift READ shift)
    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)

public:
    explicit QtMaterialSwitchThumb(QtMaterialSwitch* parent);
    ~QtMaterialSwitchThumb() override;

    void setShift(qreal shift);
    qreal shift() const { return m_shift; }

    // Distance in pixels of the knob from its off position.
    qreal offset() const { return m_offset; }

    void setThumbColor(const QColor& color);
    QColor thumbColor() const { return m_thumbColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSwitchThumb)

    void updateOffset();

    QtMaterialSwitch* const m_switch;
    QColor m_thumbColor;
    // The source value; m_offset is derived from it and the widget's size, so only updateOffset()
    // should write the offset.
    qreal m_shift = 0;
    qreal m_offset = 0;
};
