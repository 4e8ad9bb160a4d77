#pragma once

#include <QAbstractSlider>
#include <QScopedPointer>

class QtMaterialSliderPrivate;

// The value slider: a thin track and a round thumb, hollow at the minimum,
// growing while dragged, with a breathing halo while hovered or focused.
// The slider paints nothing itself; its thumb and track are overlays in its
// parent.
class QtMaterialSlider : public QAbstractSlider
{
    Q_OBJECT

    Q_PROPERTY(bool pageStepMode WRITE setPageStepMode READ pageStepMode)
    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)

public:
    explicit QtMaterialSlider(QWidget* parent = nullptr);
    ~QtMaterialSlider() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setThumbColor(const QColor& color);
    QColor thumbColor() const;

    void setTrackColor(const QColor& color);
    QColor trackColor() const;

    void setDisabledColor(const QColor& color);
    QColor disabledColor() const;

    void setPageStepMode(bool pageStep);
    bool pageStepMode() const;

    QSize minimumSizeHint() const override;

    void setInvertedAppearance(bool value);

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void updateThumbOffset();

    const QScopedPointer<QtMaterialSliderPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialSlider)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialSlider)
};
