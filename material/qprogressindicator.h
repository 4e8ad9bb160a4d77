/*
 * A widget that stands still when created: startAnimation() sets it turning and stopAnimation()
 * halts it. Its delay, colour and stopped look can be changed at any time, running or not.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A busy spinner: twelve capsules round a circle, the opaque one leading a
// fading tail clockwise, one step per timer tick.
class QProgressIndicator : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit QProgressIndicator(QWidget* parent = nullptr);

    int animationDelay() const { return m_delay; }
    bool isAnimated() const;
    bool isDisplayedWhenStopped() const;
    const QColor& color() const { return m_color; }

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(QColor color);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_angle;
    // The live timer's id, or -1 while stopped.
    int m_timerId;
    int m_delay;
    // While false, a stopped spinner paints nothing, though the widget itself is not hidden.
    bool m_displayedWhenStopped;
    // The leading capsule's colour; the tail fades from it.
    QColor m_color;
};
