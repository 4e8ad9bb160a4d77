/*
 * Offers a clock strip with a settable format and two colours. The setters take effect with the
 * next repaint, which they request themselves.
 */
#pragma once

#include <QScopedPointer>
#include <QWidget>

class QtMaterialSystemBarPrivate;

// A strip showing the current date and time, refreshed twice a second.
class QtMaterialSystemBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialSystemBar(QWidget* parent = nullptr);
    ~QtMaterialSystemBar() override;

    void setDateTimeFormat(const QString& format);
    // Returns the pattern, not the formatted time.
    QString dateTimeFormat() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also switches theme colours off; setUseThemeColors(true) brings them back without losing the
    // stored colour.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    // Only the height is meaningful.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSystemBar)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialSystemBar)

    const QScopedPointer<QtMaterialSystemBarPrivate> m_d;
};
