/*
 * A QScrollBar subclass that does its own painting and keeps its colours and flags in a private
 * object behind m_d. The fade itself lives in a separate state machine, which callers reach
 * through stateMachine().
 */
#pragma once

#include <QScopedPointer>
#include <QScrollBar>

class QtMaterialScrollBarPrivate;
class QtMaterialScrollBarStateMachine;

// A thin painted scroll bar that fades in while hovered or scrolled.
class QtMaterialScrollBar : public QScrollBar
{
    Q_OBJECT

    Q_PROPERTY(bool hideOnMouseOut WRITE setHideOnMouseOut READ hideOnMouseOut)
    Q_PROPERTY(QColor canvasColor WRITE setCanvasColor READ canvasColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor sliderColor WRITE setSliderColor READ sliderColor)

public:
    explicit QtMaterialScrollBar(QWidget* parent = nullptr);
    explicit QtMaterialScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    // Defined out of line because QtMaterialScrollBarPrivate is only forward declared here, and
    // QScopedPointer needs the complete type to delete it.
    ~QtMaterialScrollBar() override;

    QSize sizeHint() const override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setCanvasColor(const QColor& color);
    QColor canvasColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    void setSliderColor(const QColor& color);
    QColor sliderColor() const;

    void setHideOnMouseOut(bool value);
    bool hideOnMouseOut() const;

    QtMaterialScrollBarStateMachine* stateMachine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // QAbstractSlider calls this hook for range, orientation, step and value changes alike, so an
    // override has to tell them apart by change.
    void sliderChange(SliderChange change) override;

    const QScopedPointer<QtMaterialScrollBarPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialScrollBar)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialScrollBar)
};
