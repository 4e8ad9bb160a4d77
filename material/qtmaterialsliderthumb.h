/*
 * Keeps the look of a slider's thumb in named Qt properties, which lets a state machine assign or
 * animate them. The offset is no property: it is set by a direct call, and the track reads it to
 * know where to split its bar.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QColor>

class QtMaterialSlider;

// The round thumb of a slider and its halo, painted over the slider's parent.
class QtMaterialSliderThumb : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal diameter WRITE setDiameter READ diameter)
    Q_PROPERTY(qreal borderWidth WRITE setBorderWidth READ borderWidth)
    Q_PROPERTY(QColor borderColor WRITE setBorderColor READ borderColor)
    Q_PROPERTY(QColor fillColor WRITE setFillColor READ fillColor)
    Q_PROPERTY(qreal haloSize WRITE setHaloSize READ haloSize)
    Q_PROPERTY(QColor haloColor WRITE setHaloColor READ haloColor)

public:
    // The slider must be given and must outlive any painting, since it is read through a plain
    // pointer.
    explicit QtMaterialSliderThumb(QtMaterialSlider* slider);
    ~QtMaterialSliderThumb() override;

    void setDiameter(qreal diameter);
    qreal diameter() const { return m_diameter; }

    void setBorderWidth(qreal width);
    qreal borderWidth() const { return m_borderWidth; }

    void setBorderColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }

    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fillColor; }

    // The full width of the halo, not its radius; 0, the starting value, shows none.
    void setHaloSize(qreal size);
    qreal haloSize() const { return m_haloSize; }

    void setHaloColor(const QColor& color);
    QColor haloColor() const { return m_haloColor; }

    // Pixels from the bar's start, which lies 30 pixels inside the slider's left or top edge.
    void setOffset(int offset);
    int offset() const { return m_offset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSliderThumb)

    QtMaterialSlider* const m_slider;
    // The constructor leaves the three colours invalid, so they need setting before the first
    // paint.
    QColor m_borderColor;
    QColor m_fillColor;
    QColor m_haloColor;
    qreal m_diameter;
    qreal m_borderWidth;
    qreal m_haloSize;
    int m_offset;
};
