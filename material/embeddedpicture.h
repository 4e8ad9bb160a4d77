#pragma once

// Pictures embedded in the application (":/" paths) never change while it runs,
// so each is read once: a page of tiles asks for the same few hundred times on
// every entry, and a file path's modification time is looked up on each read.

#include <QPixmap>
#include <QSize>
#include <QString>

// The picture at path; a path outside the embedded ones is read as it stands.
QPixmap embeddedPicture(const QString &path);
// The same, already at size (device pixels) as a label with scaled contents of
// that size draws it, so the label's own scaling of it changes nothing.
QPixmap embeddedPicture(const QString &path, const QSize &size);

class QLabel;

// Puts the picture in the label: for a label with scaled contents, already at
// the size the label draws it now.
void setEmbeddedPicture(QLabel *label, const QString &path);
