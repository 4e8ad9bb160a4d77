#pragma once

// Where the pictures named in the project's rows are found.

#include <QString>

// A name holding "photo" names a picture the user imported into the project.
bool isProjectPicture(const QString &iconName);
// That picture's file in the current project's folder (".png" appended when
// the name lacks it); empty when the folder or the file is missing, and for a
// name that is not a bare file name (holding "/", "\" or "..").
QString projectPicturePath(const QString &iconName);
// A room's picture: the imported file, or else the embedded room picture of
// that name (".jpg" appended when missing).
QString roomPicturePath(const QString &iconName);
// A room's 3D view picture: the imported file, or else the embedded 3D view
// picture of that name (".png" appended when missing); empty for an empty
// name and for one that is not a bare file name.
QString view3DPicturePath(const QString &iconName);
