/*
 * Holds the badge's content, colours and offset for the public class, which paints from them.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QSize>
#include <QString>

class QtMaterialBadge;

class QtMaterialBadgePrivate
{
    Q_DISABLE_COPY(QtMaterialBadgePrivate)
    Q_DECLARE_PUBLIC(QtMaterialBadge)

public:
    explicit QtMaterialBadgePrivate(QtMaterialBadge* q);

    void init();

    QtMaterialBadge* const q_ptr;
    QString text;
    QColor textColor;
    QColor backgroundColor;
    /* The text's size as measured by setText() and read by diameter(). */
    QSize size{-1, -1};
    QIcon icon;
    QPointF relativePosition;
    int padding = 10;
    bool useThemeColors = true;
};
