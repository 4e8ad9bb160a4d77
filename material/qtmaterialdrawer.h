/*
 * Declares the drawer's public face: options that are stored and read back, a content layout
 * passed on to an inner widget, and two slots that open and close the panel.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

#include <QScopedPointer>

class QLayout;
class QtMaterialDrawerPrivate;

// A side panel that slides in from the left edge of its parent, optionally
// dimming the rest of the parent with a scrim.
class QtMaterialDrawer : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(bool clickOutsideToClose WRITE setClickOutsideToClose READ clickOutsideToClose)
    Q_PROPERTY(bool autoRaise WRITE setAutoRaise READ autoRaise)
    Q_PROPERTY(bool overlayMode WRITE setOverlayMode READ overlayMode)

public:
    explicit QtMaterialDrawer(QWidget* parent = nullptr);
    ~QtMaterialDrawer() override;

    // Width of the content, without the 16 pixels the panel adds on its right.
    void setDrawerWidth(int width);
    int drawerWidth() const;

    void setDrawerLayout(QLayout* layout);
    QLayout* drawerLayout() const;

    // Off by default; when on, a press outside the panel's geometry closes the drawer.
    void setClickOutsideToClose(bool state);
    bool clickOutsideToClose() const;

    // On by default, making openDrawer show the drawer and raise it above its siblings.
    void setAutoRaise(bool state);
    bool autoRaise() const;

    void setOverlayMode(bool value);
    bool overlayMode() const;

public slots:
    void openDrawer();
    void closeDrawer();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialDrawer)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialDrawer)

    const QScopedPointer<QtMaterialDrawerPrivate> m_d;
};
