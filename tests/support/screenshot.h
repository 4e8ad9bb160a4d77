#pragma once

// The galleries' screenshots: the whole screen as it stands once pending
// events are handled, saved as <folder>/<name>.png.

#include <QApplication>
#include <QPixmap>
#include <QScreen>

inline void saveScreenshot(const QString &folder, const QString &name)
{
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
