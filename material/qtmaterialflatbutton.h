/*
 * Declares a push button whose look is set through properties and kept in a private object behind
 * m_d. Colour getters return the colour in effect, not just the stored one: a valid custom colour
 * counts while theme colours are off, otherwise type and role decide. Derived classes can pass in
 * their own private object and replace single painting steps, which paintEvent() calls in a fixed
 * order.
 */
#pragma once

#include "material/material.h"

#include <QPushButton>
#include <QScopedPointer>

class QtMaterialFlatButtonPrivate;

// The push button of every dialog and page: paints its own background,
// hover, focus halo, checked fill, text and icon in theme colours, ripples
// where pressed, and in the raised type carries a deepening drop shadow.
class QtMaterialFlatButton : public QPushButton
{
    Q_OBJECT

    Q_PROPERTY(Material::Role role WRITE setRole READ role)
    Q_PROPERTY(Material::ButtonType type WRITE setType READ type)
    Q_PROPERTY(qreal fontSize WRITE setFontSize READ fontSize)
    Q_PROPERTY(bool haloVisible WRITE setHaloVisible READ isHaloVisible)
    Q_PROPERTY(Material::OverlayStyle overlayStyle WRITE setOverlayStyle READ overlayStyle)
    Q_PROPERTY(Material::RippleStyle rippleStyle WRITE setRippleStyle READ rippleStyle)
    Q_PROPERTY(Material::ButtonIconPlacement iconPlacement WRITE setIconPlacement READ iconPlacement)
    Q_PROPERTY(qreal cornerRadius WRITE setCornerRadius READ cornerRadius)
    Q_PROPERTY(qreal baseOpacity WRITE setBaseOpacity READ baseOpacity)
    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor overlayColor WRITE setOverlayColor READ overlayColor)
    Q_PROPERTY(QColor disabledForegroundColor WRITE setDisabledForegroundColor READ disabledForegroundColor)
    Q_PROPERTY(QColor disabledBackgroundColor WRITE setDisabledBackgroundColor READ disabledBackgroundColor)

public:
    explicit QtMaterialFlatButton(QWidget* parent = nullptr);
    QtMaterialFlatButton(const QString& text, int preset, QWidget* parent = nullptr);
    QtMaterialFlatButton(const QIcon& icon, const QString& text, int preset, QWidget* parent = nullptr);
    ~QtMaterialFlatButton() override;

    // Presets 0..11: type preset / 3 (text, outlined, raised, filled), role preset % 3.
    void applyPreset(int preset);

    // Setting any custom colour turns this off; turning it on hides the custom colours without
    // erasing them.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setRole(Material::Role role);
    Material::Role role() const;

    // Changing to the raised type also sets a minimum height of 42 and a base opacity of 0.3, and
    // both stay when the type changes again.
    void setType(Material::ButtonType type);
    Material::ButtonType type() const;

    void setForegroundColor(const QColor& color);
    QColor foregroundColor() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // Also selects ColorOverlay as the overlay style.
    void setOverlayColor(const QColor& color);
    QColor overlayColor() const;

    void setDisabledForegroundColor(const QColor& color);
    QColor disabledForegroundColor() const;

    void setDisabledBackgroundColor(const QColor& color);
    QColor disabledBackgroundColor() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    void setHaloVisible(bool visible);
    bool isHaloVisible() const;

    void setOverlayStyle(Material::OverlayStyle style);
    Material::OverlayStyle overlayStyle() const;

    void setRippleStyle(Material::RippleStyle style);
    Material::RippleStyle rippleStyle() const;

    void setIconPlacement(Material::ButtonIconPlacement placement);
    Material::ButtonIconPlacement iconPlacement() const;

    // Rounds the background, the outline and the ripple clip alike; 0 turns off the clipping in
    // paintEvent().
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    void setBaseOpacity(qreal opacity);
    qreal baseOpacity() const;

    // Hides the base class function, which is not virtual, so a call through a QAbstractButton
    // pointer does not reach this version.
    void setCheckable(bool value);

    void setUseFixedRippleRadius(bool value);
    bool useFixedRippleRadius() const;

    // Also turns the fixed radius mode on; setUseFixedRippleRadius(false) returns to half the
    // button's width.
    void setFixedRippleRadius(qreal radius);

    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const;

    QSize sizeHint() const override;

protected:
    // Takes ownership of d, which must be allocated with new and not yet initialised, as this
    // constructor calls its init().
    QtMaterialFlatButton(QtMaterialFlatButtonPrivate& d, QWidget* parent = nullptr, int preset = 0);

    bool event(QEvent* event) override;
    void checkStateSet() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Called with clipping on when the corners are rounded. An override may change the opacity,
    // since paintEvent() resets it before the foreground.
    virtual void drawBackground(QPainter* painter);
    virtual void drawHalo(QPainter* painter);
    virtual void drawForeground(QPainter* painter);
    // Called on resize and on a new corner radius; an override has to give the ripple overlay its
    // new clip path.
    virtual void updateClipPath();

    // Frees the private data after the destructor body but before the QPushButton base is
    // destroyed, so events sent by the base destructor must no longer reach it.
    const QScopedPointer<QtMaterialFlatButtonPrivate> m_d;

private:
    Q_DISABLE_COPY(QtMaterialFlatButton)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialFlatButton)
};
