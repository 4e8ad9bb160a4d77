#pragma once

// Project names that earlier releases accepted and the name rule now refuses,
// safe as paths all the same: they must lead to a renamed or skipped project,
// never to one that disappears.

#include <QList>
#include <QString>

struct UnusableName
{
    const char *tag;
    QString name;
    QString shown;    // as the person reads it
    QString renamed;  // the usable name made from it
};

inline QList<UnusableName> unusableNames()
{
    const QChar nel(0x85);
    return {
        {"C1 control", "Villa" + QString(nel), "Villa[U+0085]", "Villa"},
        {"U+3000 only", QString(QChar(0x3000)), "[U+3000]", "Project"},
        {"U+00A0 only", QString(2, QChar(0xA0)), "[U+00A0][U+00A0]", "Project"},
        {"U+200B only", QString(QChar(0x200B)), "[U+200B]", "Project"},
        {"U+FEFF only", QString(QChar(0xFEFF)), "[U+FEFF]", "Project"},
        {"U+2060 only", QString(QChar(0x2060)), "[U+2060]", "Project"},
        {"mixed", QString(QChar(0x200B)) + QChar(0x3000) + "Villa" + nel + QChar(0x2060),
         "[U+200B][U+3000]Villa[U+0085][U+2060]", "Villa"},
    };
}
