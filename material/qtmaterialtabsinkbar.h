/*
 * Declares the overlay that underlines the current tab; tweenValue is a Qt property because the
 * animation writes it by name.
 */
#pragma once

#include "material/qtmaterialoverlaywidget.h"

class QPropertyAnimation;
class QtMaterialTabs;

// An underline that glides to the current tab of a tab bar.
class QtMaterialTabsInkBar : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal tweenValue WRITE setTweenValue READ tweenValue)

public:
    explicit QtMaterialTabsInkBar(QtMaterialTabs* parent);
    ~QtMaterialTabsInkBar() override;

    void setTweenValue(qreal value);
    qreal tweenValue() const { return m_tween; }

    void refreshGeometry();
    void animate();

    QRect barRect() const { return m_geometry; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialTabsInkBar)

    QtMaterialTabs* const m_tabs;
    // Has the tab bar as its parent, which deletes it.
    QPropertyAnimation* const m_animation;
    QRect m_geometry;
    QRect m_previousGeometry;
    // Runs from 0 at the former place to 1 at the current tab.
    qreal m_tween;
};
