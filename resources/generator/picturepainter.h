#pragma once

#include "resources/generator/resourcemanifest.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

class QPainter;

// Paints the pictures of the manifest: device icons, room and mood scenes, 3D view
// plans, security modes, logos. Glyphs are material icons read from a folder of svg
// files. Everything is derived from the entry alone, so the same entry always gives
// the same pixels. Room and mood scenes carry no words: any room or mood may take
// any picture, and its tile writes the name itself.
class PicturePainter
{
public:
    explicit PicturePainter(const QString &glyphFolder);

    // Styles this painter knows.
    static bool paints(const QString &style);

    // The picture of the entry; a null image and a text in *error when it cannot be made.
    QImage paint(const ResourceEntry &entry, QString *error);

private:
    // The material icon `name` as a side x side image in one colour.
    QImage glyph(const QString &name, int side, const QColor &colour);
    void drawGlyph(QPainter &p, const QString &name, const QRectF &box, const QColor &colour);
    void drawShadowedGlyph(QPainter &p, const QString &name, const QRectF &box, const QColor &colour);

    void paintGlyph(QPainter &p, const ResourceEntry &e);
    void paintBadge(QPainter &p, const ResourceEntry &e);
    void paintDisc(QPainter &p, const ResourceEntry &e, bool alarm);
    void paintLamp(QPainter &p, const ResourceEntry &e, bool on);
    void paintToggle(QPainter &p, const ResourceEntry &e, bool on);
    void paintBattery(QPainter &p, const ResourceEntry &e);
    void paintFan(QPainter &p, const ResourceEntry &e);
    void paintRing(QPainter &p, const ResourceEntry &e);
    void paintTank(QPainter &p, const ResourceEntry &e);
    void paintWater(QPainter &p, const ResourceEntry &e);
    void paintRoom(QPainter &p, const ResourceEntry &e);
    void paintMood(QPainter &p, const ResourceEntry &e);
    void paintMode(QPainter &p, const ResourceEntry &e);
    void paintPlan(QPainter &p, const ResourceEntry &e);
    void paintLogo(QPainter &p, const ResourceEntry &e);
    void paintMark(QPainter &p, const QRectF &box, const QColor &colour);

    QString m_glyphFolder;
    QHash<QString, QByteArray> m_glyphData;
    QString m_missingGlyph;
};
