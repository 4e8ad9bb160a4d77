/*
 * Exposes trackColor as a property so that the switch's states and animations can set it by name.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QtMaterialSwitch;

// The rounded track of a switch.
class QtMaterialSwitchTrack : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)

public:
    explicit QtMaterialSwitchTrack(QtMaterialSwitch* parent);
    ~QtMaterialSwitchTrack() override;

    void setTrackColor(const QColor& color);
    QColor trackColor() const { return m_trackColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSwitchTrack)

    QtMaterialSwitch* const m_switch;
    // The colour of the moment, which changes during a slide; the ripples copy it.
    QColor m_trackColor;
};
