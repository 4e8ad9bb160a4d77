/*
 * Offers a checkable button whose colours come either from the theme or from its own setters.
 * Setting one colour turns theme use off for the whole switch. The getters return the colour in
 * effect, so one that was never set, or was set to an invalid colour, still reads as the theme's.
 */
#pragma once

#include <QAbstractButton>
#include <QScopedPointer>

class QtMaterialSwitchPrivate;

// A checkable on/off switch with a text label: a rounded track, a round
// thumb sliding along it, and a ripple around the thumb on every toggle.
class QtMaterialSwitch : public QAbstractButton
{
    Q_OBJECT

    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)
    Q_PROPERTY(QColor activeColor WRITE setActiveColor READ activeColor)
    Q_PROPERTY(QColor inactiveColor WRITE setInactiveColor READ inactiveColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)

public:
    explicit QtMaterialSwitch(QWidget* parent = nullptr);
    // Builds a horizontal switch first, then changes its orientation.
    QtMaterialSwitch(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~QtMaterialSwitch() override;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setDisabledColor(const QColor& color);
    QColor disabledColor() const;

    void setActiveColor(const QColor& color);
    QColor activeColor() const;

    void setInactiveColor(const QColor& color);
    QColor inactiveColor() const;

    void setTrackColor(const QColor& color);
    QColor trackColor() const;

    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    // Depends on the label, the font and the orientation.
    QSize sizeHint() const override;

protected:
    // Places the parts, moves the overlay to a new parent and takes up new colours after a style
    // change.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialSwitch)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialSwitch)

    const QScopedPointer<QtMaterialSwitchPrivate> m_d;
};
