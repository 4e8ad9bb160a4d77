/*
 * The bar's public face: title, navigation icon, icon size and colours, with the data held in a
 * private object. Buttons at the right are not added by a method of its own but through QWidget's
 * addAction() and removeAction().
 */
#pragma once

#include "material/material.h"

#include <QScopedPointer>
#include <QWidget>

class QtMaterialAppBarPrivate;

// A title bar for the top of a screen: an optional navigation button, the
// title, and buttons for the first three actions added to the bar.
class QtMaterialAppBar : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(Material::NavIconType navIconType READ navIconType WRITE setNavIconType)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    explicit QtMaterialAppBar(QWidget* parent = nullptr);
    explicit QtMaterialAppBar(const QString& title, QWidget* parent = nullptr);
    ~QtMaterialAppBar() override;

    QString title() const;
    void setTitle(const QString& title);

    Material::NavIconType navIconType() const;
    // NavIconNone removes the button; any other value creates it if there is none.
    void setNavIconType(Material::NavIconType type);

    QSize iconSize() const;
    void setIconSize(const QSize& size);
    void setIconSize(int width, int height);

    QColor foregroundColor() const;
    // Turns theme colours off, as setBackgroundColor() does; setUseThemeColors(true) brings them
    // back.
    void setForegroundColor(const QColor& color);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    bool useThemeColors() const;
    void setUseThemeColors(bool value);

signals:
    // Emitted when the navigation button is clicked; what follows is up to the receiver.
    void navIconClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialAppBar)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialAppBar)

    const QScopedPointer<QtMaterialAppBarPrivate> m_d;
};
