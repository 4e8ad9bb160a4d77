/*
 * Declares the floating button's public face: size, corner and offset are properties, and changing
 * one moves the button at once. The event overrides keep it in place when its parent changes or is
 * resized.
 */
#pragma once

#include "material/qtmaterialflatbutton.h"

class QtMaterialFloatingActionButtonPrivate;

// A round icon button floating over its parent at a chosen corner, with a
// shadow that deepens while pressed.
class QtMaterialFloatingActionButton : public QtMaterialFlatButton
{
    Q_OBJECT

    Q_PROPERTY(bool mini WRITE setMini READ isMini)
    Q_PROPERTY(Qt::Corner corner WRITE setCorner READ corner)
    Q_PROPERTY(QPoint offset WRITE setOffset READ offset)

public:
    explicit QtMaterialFloatingActionButton(const QIcon& icon, QWidget* parent = nullptr);
    ~QtMaterialFloatingActionButton() override;

    QSize sizeHint() const override;

    void setMini(bool state);
    bool isMini() const;

    void setCorner(Qt::Corner corner);
    Qt::Corner corner() const;

    void setOffset(int x, int y);
    void setOffset(const QPoint& offset);
    QPoint offset() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateClipPath() override;

private:
    // The private object is the base's m_d cast down, so the constructor must hand the base a
    // QtMaterialFloatingActionButtonPrivate.
    Q_DISABLE_COPY(QtMaterialFloatingActionButton)
    Q_DECLARE_PRIVATE_D(QtMaterialFlatButton::m_d, QtMaterialFloatingActionButton)
};
