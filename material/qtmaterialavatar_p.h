/*
 * Holds the avatar's state: one content at a time, with type telling which, besides size and
 * colours.
 */
#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

class QtMaterialAvatar;

class QtMaterialAvatarPrivate
{
    Q_DISABLE_COPY(QtMaterialAvatarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialAvatar)

public:
    explicit QtMaterialAvatarPrivate(QtMaterialAvatar* q);

    void init();

    QtMaterialAvatar* const q_ptr;
    int size = 40;
    int type = 2;
    QChar letter;
    QImage image;
    QIcon icon;
    /* The image scaled to size by size; null for the other types. */
    QPixmap pixmap;
    bool useThemeColors = true;
    QColor textColor;
    QColor backgroundColor;
};
