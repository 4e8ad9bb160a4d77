#pragma once

// How a form lets the user change a tile's picture: the style question, then
// either the embedded icons of a kind or an image file, which the form keeps
// under its own name in the project folder.

#include <QString>

#include <functional>

class QWidget;

// What was picked: an icon name, or the path of an image file; both empty when
// the user cancelled or kept the current icon.
struct PictureChoice
{
    QString iconName;
    QString file;
};

// `chooseFile`, when given, stands in for the open-file dialog ("" for none).
PictureChoice askPicture(QWidget *parent, int iconKind, const QString &currentIcon,
                         const std::function<QString()> &chooseFile = {});

enum class PictureStore { Stored, Unreadable, Unwritable };

// Writes the image file as `folder`/`name`.png.
PictureStore storePictureFile(const QString &file, const QString &folder, const QString &name);
