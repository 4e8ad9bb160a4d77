/*
 * Keeps the colour and thickness of a slider's bar, and takes from the slider and the thumb all
 * else it needs to paint.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QColor>

class QtMaterialSlider;
class QtMaterialSliderThumb;

// The track of a slider, thumb-coloured up to the thumb, painted over the
// slider's parent.
class QtMaterialSliderTrack : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor fillColor WRITE setFillColor READ fillColor)

public:
    QtMaterialSliderTrack(QtMaterialSliderThumb* thumb, QtMaterialSlider* slider);
    ~QtMaterialSliderTrack() override;

    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fillColor; }

    // Thickness in whole pixels, measured across the slider's direction.
    void setTrackWidth(int width);
    int trackWidth() const { return m_trackWidth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSliderTrack)

    QtMaterialSlider* const m_slider;
    // Its offset is read at every paint, so the thumb must be created first and stay alive while
    // the track can paint.
    QtMaterialSliderThumb* const m_thumb;
    QColor m_fillColor;
    int m_trackWidth;
};
