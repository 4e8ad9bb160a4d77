#pragma once

// What the import says of 10,000 left-out folders, "<name>: <why>" each as it
// writes them: the sizes at which telling them once held the window.

#include "storage/projectname.h"

#include <QStringList>

// Names of 255 control characters the name rule refuses, each shown as its code.
inline QStringList refusedNameReasons()
{
    QStringList reasons;
    for (int i = 0; i < 10000; ++i) {
        QString name;
        for (int c = 0; c < 255; ++c)
            name += QChar(1 + (i + c) % 31);
        reasons << shownProjectName(name) + QStringLiteral(": its name cannot be a project name");
    }
    return reasons;
}

// Valid names of 255 bytes whose folders hold no database.
inline QStringList longNameReasons()
{
    QStringList reasons;
    for (int i = 0; i < 10000; ++i)
        reasons << QStringLiteral("Site %1 ").arg(i, 5, 10, QLatin1Char('0')).leftJustified(255, QLatin1Char('x'))
                + QStringLiteral(": it holds no project database");
    return reasons;
}
