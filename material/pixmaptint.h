#pragma once

#include <QColor>
#include <QPixmap>

// The pixmap in one flat colour, keeping its shape (source-in fill).
QPixmap tintedPixmap(QPixmap pixmap, const QColor& color);
