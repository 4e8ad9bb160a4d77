/*
 * Keeps the tab bar's state, which starts with no tabs, theme colours on and icons of 48 by 48.
 */
#pragma once

#include <QColor>
#include <QSize>

class QtMaterialGroupBox;
class QtMaterialTab;
class QtMaterialTabs;

class QtMaterialTabsPrivate
{
    Q_DISABLE_COPY(QtMaterialTabsPrivate)
    Q_DECLARE_PUBLIC(QtMaterialTabs)

public:
    explicit QtMaterialTabsPrivate(QtMaterialTabs* q);

    void init();
    QtMaterialTab* tabAt(int index) const;
    void setTabActive(int index, bool active);
    void applyToTabs();

    QtMaterialTabs* const q_ptr;
    QtMaterialGroupBox* container = nullptr;
    int count = 0;
    int rippleStyle = 0;
    /* A value of -1 means that no tab is current, and the ink bar then looks up no layout item. */
    int currentIndex = -1;
    QSize iconSize = QSize(48, 48);
    bool haloVisible = false;
    bool useThemeColors = true;
    QColor inkColor;
    QColor backgroundColor;
    QColor textColor;
};
