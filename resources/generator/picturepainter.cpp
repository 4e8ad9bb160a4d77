/*
 * Turns manifest entries into images with QPainter. paint checks the entry, prepares a transparent
 * image and picks a paint method from the style name; the methods size their shapes mainly from
 * the image, so a style works at several sizes. Icons come from SVG files through drawGlyph and
 * glyph, which keeps the file contents for later calls. A missing icon does not stop the drawing:
 * its name waits in m_missingGlyph until paint turns it into an error. Styles with random
 * decoration draw their numbers from a Dice seeded with the entry's path.
 */
#include "resources/generator/picturepainter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>

namespace {

const QColor kInk(0x1F, 0x29, 0x33); // the card colour of the application's tiles

// paint relies on this list to reject unknown names before its chain of branches. A name added
// here without a branch of its own falls to the last one and is drawn as the mark.
const QStringList kStyles = {
    QStringLiteral("glyph"), QStringLiteral("badge"), QStringLiteral("disc"),
    QStringLiteral("disc-alarm"), QStringLiteral("lamp-on"), QStringLiteral("lamp-off"),
    QStringLiteral("toggle-on"), QStringLiteral("toggle-off"), QStringLiteral("battery"),
    QStringLiteral("fan"), QStringLiteral("ring"), QStringLiteral("tank"), QStringLiteral("water"),
    QStringLiteral("scene-room"), QStringLiteral("scene-mood"), QStringLiteral("mode"),
    QStringLiteral("plan"), QStringLiteral("logo"), QStringLiteral("ico"),
};

// Styles that need a material glyph named in the entry.
const QStringList kGlyphStyles = {
    QStringLiteral("glyph"), QStringLiteral("badge"), QStringLiteral("disc"),
    QStringLiteral("disc-alarm"), QStringLiteral("lamp-on"), QStringLiteral("lamp-off"),
    QStringLiteral("ring"), QStringLiteral("scene-room"),
    QStringLiteral("scene-mood"), QStringLiteral("mode"),
};

// Small deterministic generator (xorshift32), seeded from the resource path, so that
// decorations differ between pictures but never between builds.
class Dice
{
public:
    explicit Dice(const QString &seedText)
    {
        quint32 h = 2166136261u; // FNV-1a
        for (const char c : seedText.toUtf8()) {
            h ^= quint8(c);
            h *= 16777619u;
        }
        // Zero must not get in: shifting and xoring zero gives zero again, so next() would return
        // 0 for good.
        m_state = h ? h : 1u;
    }
    // Each call moves the state on, so adding or removing a draw changes the later decorations of
    // the same picture.
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [low, high).
    double real(double low, double high) { return low + (high - low) * (next() % 100000u) / 100000.0; }
    // Both ends are included: integer(4, 7) takes the remainder by 4 and gives 4 to 7. high must
    // not be below low; with high one less than low the divisor would be zero.
    int integer(int low, int high) { return low + int(next() % quint32(high - low + 1)); }

private:
    quint32 m_state;
};

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QFont captionFont(double pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Roboto"));
    // Qt refuses a pixel size of zero or less, so a tiny picture still gets 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The tiles of rooms and 3D views write their caption in white at the top left, over
// the top quarter of the picture: that band is darkened evenly, fading out below it.
void paintCaptionBand(QPainter &p, double W, double H)
{
    // On a picture 160 high the shade ends at 54.4 and its 0.74 stop lies at 40.3, a quarter of
    // the height. Down to there the black goes from alpha 150 to 140, then it runs out to 0, so
    // the band has no hard lower edge.
    QLinearGradient shade(QPointF(0, 0), QPointF(0, H * 0.34));
    shade.setColorAt(0, QColor(0, 0, 0, 150));
    shade.setColorAt(0.74, QColor(0, 0, 0, 140));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(0, 0, W, H * 0.34));
}

} // namespace

PicturePainter::PicturePainter(const QString &glyphFolder)
    : m_glyphFolder(glyphFolder)
{
}

bool PicturePainter::paints(const QString &style)
{
    return kStyles.contains(style);
}

// Returns a null image on failure, with the reason in *error, which must point to a string; on
// success *error is left as it was. The entry is checked before the image is made, but a missing
// icon shows up only during the drawing.
QImage PicturePainter::paint(const ResourceEntry &e, QString *error)
{
    if (!paints(e.style)) {
        *error = QStringLiteral("line %1: unknown style \"%2\"").arg(e.line).arg(e.style);
        return QImage();
    }
    if (e.size.isEmpty()) {
        *error = QStringLiteral("line %1: a painted picture needs a size").arg(e.line);
        return QImage();
    }
    if (kGlyphStyles.contains(e.style) && e.glyph.isEmpty()) {
        *error = QStringLiteral("line %1: style \"%2\" needs a glyph").arg(e.line).arg(e.style);
        return QImage();
    }

    QImage image(e.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the styles that leave parts of the picture
    // uncovered count on clear ones there.
    image.fill(Qt::transparent);
    // A name left from an earlier failed entry would make this picture fail too.
    m_missingGlyph.clear();
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const QString &s = e.style;
        if (s == QLatin1String("glyph"))
            paintGlyph(p, e);
        else if (s == QLatin1String("badge"))
            paintBadge(p, e);
        else if (s == QLatin1String("disc") || s == QLatin1String("disc-alarm"))
            paintDisc(p, e, s == QLatin1String("disc-alarm"));
        else if (s == QLatin1String("lamp-on") || s == QLatin1String("lamp-off"))
            paintLamp(p, e, s == QLatin1String("lamp-on"));
        else if (s == QLatin1String("toggle-on") || s == QLatin1String("toggle-off"))
            paintToggle(p, e, s == QLatin1String("toggle-on"));
        else if (s == QLatin1String("battery"))
            paintBattery(p, e);
        else if (s == QLatin1String("fan"))
            paintFan(p, e);
        else if (s == QLatin1String("ring"))
            paintRing(p, e);
        else if (s == QLatin1String("tank"))
            paintTank(p, e);
        else if (s == QLatin1String("water"))
            paintWater(p, e);
        else if (s == QLatin1String("scene-room"))
            paintRoom(p, e);
        else if (s == QLatin1String("scene-mood"))
            paintMood(p, e);
        else if (s == QLatin1String("mode"))
            paintMode(p, e);
        else if (s == QLatin1String("plan"))
            paintPlan(p, e);
        else if (s == QLatin1String("logo"))
            paintLogo(p, e);
        else // ico
            paintMark(p, QRectF(QPointF(0, 0), QSizeF(e.size)), e.colour.isValid() ? e.colour : QColor(0x3D8BD9));
    }
    // Looked at after the drawing, because drawGlyph skips an icon it cannot load and the rest of
    // the style is painted regardless. The incomplete picture is dropped here.
    if (!m_missingGlyph.isEmpty()) {
        *error = QStringLiteral("line %1: no material icon \"%2\" in %3")
                     .arg(e.line).arg(m_missingGlyph, m_glyphFolder);
        return QImage();
    }
    return image;
}

// Renders the named icon into a square of the given side and recolours it. The cache holds the SVG
// bytes, not the pixels, because one icon is asked for in several sizes and colours, such as a
// shadow and its white face. The price is a new renderer on each call.
QImage PicturePainter::glyph(const QString &name, int side, const QColor &colour)
{
    auto cached = m_glyphData.find(name);
    if (cached == m_glyphData.end()) {
        QFile file(m_glyphFolder + QLatin1Char('/') + name + QStringLiteral(".svg"));
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        // A file that cannot be opened is stored as empty data, so it is not tried again; the
        // empty data then fails the renderer check below, for this call and later ones.
        cached = m_glyphData.insert(name, data);
    }
    QSvgRenderer renderer(cached.value());
    if (!renderer.isValid()) {
        m_missingGlyph = name;
        return QImage();
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, side, side));
    // Icons come black; the wanted colour replaces it where the icon has ink.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the colour by the alpha already in the image. A shadow of alpha 70 on a
    // half-covered edge pixel thus gives about 35, and empty pixels stay empty.
    p.fillRect(image.rect(), colour);
    return image;
}

void PicturePainter::drawGlyph(QPainter &p, const QString &name, const QRectF &box, const QColor &colour)
{
    // Takes the largest square that fits the box and centres it: a box of 80 by 60 gives side 60,
    // placed 10 in from the left. The lower limit of 1 keeps a tiny box from giving an image
    // without pixels.
    const int side = qMax(1, qRound(qMin(box.width(), box.height())));
    const QImage image = glyph(name, side, colour);
    if (image.isNull())
        return;
    const QPointF corner(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
    p.drawImage(corner, image);
}

void PicturePainter::drawShadowedGlyph(QPainter &p, const QString &name, const QRectF &box, const QColor &colour)
{
    // The shadow moves down by a fortieth of the box height, 2 for a box of 80, and by no less
    // than 1 so that it shows on small icons. It has to be drawn first, or it would lie over the
    // icon.
    const double offset = qMax(1.0, box.height() / 40.0);
    drawGlyph(p, name, box.translated(0, offset), QColor(0, 0, 0, 70));
    drawGlyph(p, name, box, colour);
}

void PicturePainter::paintGlyph(QPainter &p, const ResourceEntry &e)
{
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double margin = qMin(area.width(), area.height()) * 0.06;
    drawGlyph(p, e.glyph, area.adjusted(margin, margin, -margin, -margin),
              e.colour.isValid() ? e.colour : QColor(Qt::white));
}

void PicturePainter::paintBadge(QPainter &p, const ResourceEntry &e)
{
    // An entry without a valid colour gets the style's own. A QColor made from a single number
    // ignores the alpha bits and is opaque.
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x42A5F5);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double side = qMin(area.width(), area.height());
    const QRectF card = area.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05);
    const double radius = side * 0.22;

    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, base.lighter(135));
    fill.setColorAt(1, base.darker(135));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, radius, radius);

    // A soft sheen across the top half.
    QLinearGradient sheen(card.topLeft(), QPointF(card.left(), card.center().y()));
    // Below the middle the gradient goes on with its last colour, which is clear. The full card
    // shape can therefore be filled again, and the sheen follows the rounded corners.
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(card, radius, radius);

    const double g = side * 0.52;
    drawShadowedGlyph(p, e.glyph, QRectF(card.center().x() - g / 2, card.center().y() - g / 2, g, g), Qt::white);
}

void PicturePainter::paintDisc(QPainter &p, const ResourceEntry &e, bool alarm)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(alarm ? 0xE53935 : 0x43A047);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double side = qMin(area.width(), area.height());
    const QPointF c = area.center();
    // An alarm carries two ripple rings around a smaller disc: it reads as "ringing"
    // even to someone who cannot tell red from green.
    const double r = side * (alarm ? 0.33 : 0.45);
    if (alarm) {
        p.setBrush(Qt::NoBrush);
        // With a side of 100 the disc ends at 33. The inner ring covers 38.75 to 42.25 and the
        // outer one 45.75 to 48.25, so gaps remain between them and nothing is cut at the
        // picture's edge at 50.
        p.setPen(QPen(withAlpha(base.lighter(120), 200), side * 0.035));
        p.drawEllipse(c, side * 0.405, side * 0.405);
        p.setPen(QPen(withAlpha(base.lighter(120), 110), side * 0.025));
        p.drawEllipse(c, side * 0.47, side * 0.47);
    }
    QRadialGradient fill(c.x() - r * 0.35, c.y() - r * 0.45, r * 1.6);
    fill.setColorAt(0, base.lighter(140));
    fill.setColorAt(1, base.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, r, r);

    const double g = r * 1.15;
    drawShadowedGlyph(p, e.glyph, QRectF(c.x() - g / 2, c.y() - g / 2, g, g), Qt::white);
}

void PicturePainter::paintLamp(QPainter &p, const ResourceEntry &e, bool on)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0xFFD54F);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double side = qMin(area.width(), area.height());
    const QPointF c = area.center();
    const double r = side * 0.34;
    const double g = side * 0.42;
    const QRectF glyphBox(c.x() - g / 2, c.y() - g / 2, g, g);

    if (on) {
        // Lit: a halo of the light's colour around a bright disc.
        QRadialGradient halo(c, side * 0.5);
        halo.setColorAt(0.0, withAlpha(base.lighter(115), 230));
        // This stop lies at 0.31 of the side, hidden under the disc of 0.34. What shows of the
        // halo therefore starts at an alpha of about 101 and fades to nothing at the picture's
        // edge.
        halo.setColorAt(0.62, withAlpha(base, 120));
        halo.setColorAt(1.0, withAlpha(base, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, side * 0.5, side * 0.5);

        QRadialGradient fill(c.x() - r * 0.3, c.y() - r * 0.4, r * 1.5);
        fill.setColorAt(0, base.lighter(150));
        fill.setColorAt(1, base);
        p.setBrush(fill);
        p.drawEllipse(c, r, r);
        drawGlyph(p, e.glyph, glyphBox, kInk);
    } else {
        // Dark: a flat grey disc, the light's colour only as a faint rim.
        p.setPen(QPen(withAlpha(base, 110), side * 0.02));
        p.setBrush(QColor(0x37, 0x47, 0x4F));
        p.drawEllipse(c, r, r);
        drawGlyph(p, e.glyph, glyphBox, QColor(0x90, 0xA4, 0xAE));
    }
}

void PicturePainter::paintToggle(QPainter &p, const ResourceEntry &e, bool on)
{
    const QColor track = e.colour.isValid() ? e.colour : QColor(on ? 0x4CAF50 : 0x5F6B76);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double h = area.height();
    // In a picture of 100 by 50 the inset is 4, so the body is 92 by 42 with a radius of 21. The
    // knob's centre lands at 75 for on and 25 for off, the mark at 31.6 or 68.4, clear of the
    // knob. This needs a picture clearly wider than high.
    const QRectF body = area.adjusted(h * 0.08, h * 0.08, -h * 0.08, -h * 0.08);
    const double radius = body.height() / 2;

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, track.lighter(115));
    fill.setColorAt(1, track.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // The knob sits at the end the switch points to: right is on, left is off.
    const double knobR = radius * 0.78;
    const QPointF knob(on ? body.right() - radius : body.left() + radius, body.center().y());
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(knob + QPointF(0, h * 0.03), knobR, knobR);
    p.setBrush(on ? QColor(Qt::white) : QColor(0xCF, 0xD8, 0xDC));
    p.drawEllipse(knob, knobR, knobR);

    // A small mark on the free side of the track: a bar for on, a ring for off.
    const double markX = on ? body.left() + body.width() * 0.30 : body.right() - body.width() * 0.30;
    if (on) {
        p.setPen(QPen(QColor(255, 255, 255, 230), h * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(markX, body.center().y() - h * 0.16), QPointF(markX, body.center().y() + h * 0.16));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 170), h * 0.06));
        // The brush still holds the knob's colour and would fill the ring.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(markX, body.center().y()), h * 0.14, h * 0.14);
    }
}

void PicturePainter::paintBattery(QPainter &p, const ResourceEntry &e)
{
    const QColor charge = e.colour.isValid() ? e.colour : QColor(0x66BB6A);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double h = area.height();
    const double pen = h * 0.08;
    // The body leaves 0.30 of the height free on the right for the nub. In 64 by 36 it ends at
    // 53.2 and the nub starts at 54.35. The outline reaches half a pen past the body, to 54.64, so
    // the two touch without a gap.
    const QRectF body(pen, h * 0.14, area.width() - h * 0.30 - pen, h * 0.72);
    const QRectF nub(body.right() + pen * 0.4, area.center().y() - h * 0.15, h * 0.14, h * 0.30);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(nub, h * 0.04, h * 0.04);
    p.setPen(QPen(Qt::white, pen));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, h * 0.12, h * 0.12);

    // Half the pen lies inside the body, so an inset of 1.2 pens leaves a clear gap of 0.7 pens
    // around the fill. The fill takes the full width; no charge state is read from the entry.
    const QRectF level = body.adjusted(pen * 1.2, pen * 1.2, -pen * 1.2, -pen * 1.2);
    QLinearGradient fill(level.topLeft(), level.bottomLeft());
    fill.setColorAt(0, charge.lighter(125));
    fill.setColorAt(1, charge.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(level, h * 0.05, h * 0.05);

    // A bolt: it is the consumption (energy) button.
    QPainterPath bolt;
    const QPointF c = level.center();
    const double s = level.height() * 0.42;
    bolt.moveTo(c + QPointF(s * 0.25, -s));
    bolt.lineTo(c + QPointF(-s * 0.55, s * 0.12));
    bolt.lineTo(c + QPointF(-s * 0.02, s * 0.12));
    bolt.lineTo(c + QPointF(-s * 0.25, s));
    bolt.lineTo(c + QPointF(s * 0.55, -s * 0.12));
    bolt.lineTo(c + QPointF(s * 0.02, -s * 0.12));
    bolt.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(bolt);
}

void PicturePainter::paintFan(QPainter &p, const ResourceEntry &e)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x4FC3F7);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double side = qMin(area.width(), area.height());

    // Three curved blades round a hub.
    const QPointF hub(side * 0.36, side * 0.36);
    const double reach = side * 0.33;
    QPainterPath blade;
    blade.moveTo(0, 0);
    blade.cubicTo(reach * 0.15, -reach * 0.55, reach * 0.85, -reach * 0.55, reach, -reach * 0.05);
    blade.cubicTo(reach * 0.75, reach * 0.18, reach * 0.3, reach * 0.2, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        QTransform turn;
        turn.translate(hub.x(), hub.y());
        // QTransform applies the last call first: points are turned about the origin and then
        // moved to the hub. The other way round, the blades would circle the picture's corner. The
        // angles come to -30, 90 and 210 degrees, clockwise on screen.
        turn.rotate(i * 120.0 - 30.0);
        p.drawPath(turn.map(blade));
    }
    p.setBrush(base);
    p.drawEllipse(hub, side * 0.07, side * 0.07);
    p.setBrush(Qt::white);
    p.drawEllipse(hub, side * 0.03, side * 0.03);

    // Speed: three rising bars, as many lit as the speed; auto shows an "A".
    const QString level = e.caption;
    const QRectF corner(side * 0.56, side * 0.56, side * 0.42, side * 0.42);
    if (level == QLatin1String("A")) {
        p.setPen(QPen(base, side * 0.035));
        p.setBrush(withAlpha(base, 60));
        p.drawEllipse(corner.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02));
        p.setFont(captionFont(side * 0.27, QFont::Bold));
        p.setPen(Qt::white);
        p.drawText(corner, Qt::AlignCenter, QStringLiteral("A"));
        return;
    }
    // toInt gives 0 for an empty or non-numeric caption, which leaves the three bars grey; a
    // caption of 2 lights the first two, and 3 or more lights them all.
    const int lit = level.toInt();
    const double barW = corner.width() / 4.2;
    for (int i = 0; i < 3; ++i) {
        const double height = corner.height() * (0.45 + 0.275 * i);
        const QRectF bar(corner.left() + i * barW * 1.4, corner.bottom() - height, barW, height);
        p.setPen(Qt::NoPen);
        p.setBrush(i < lit ? base : QColor(0x54, 0x6E, 0x7A));
        p.drawRoundedRect(bar, barW * 0.25, barW * 0.25);
    }
}

void PicturePainter::paintRing(QPainter &p, const ResourceEntry &e)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x29B6F6);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double side = qMin(area.width(), area.height());
    const QPointF c = area.center();
    const double pen = side * 0.07;
    const double r = side / 2 - pen;

    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(base.darker(200), 150));
    p.drawEllipse(c, r, r);
    // The sweep starts at the top and runs counter-clockwise. Its first and last colours are the
    // same, otherwise a seam would show at the top; the plain colour sits at the bottom.
    QConicalGradient sweep(c, 90);
    sweep.setColorAt(0, base.lighter(150));
    sweep.setColorAt(0.5, base);
    sweep.setColorAt(1, base.lighter(150));
    p.setPen(QPen(QBrush(sweep), pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // The reading is written in the middle by the application; the glyph stays on top.
    const double g = side * 0.22;
    drawGlyph(p, e.glyph, QRectF(c.x() - g / 2, c.y() - r + pen * 0.6, g, g), base.lighter(140));
}

void PicturePainter::paintTank(QPainter &p, const ResourceEntry &e)
{
    const QColor glass = e.colour.isValid() ? e.colour : QColor(0xB3E5FC);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    const double scale = area.width() / 200.0; // the tile shows it in a 200 x 250 box
    const double pen = 3 * scale;
    // The pen is centred on the shape's edge, so half its width is taken off on each side to keep
    // the outline from being cut.
    const QRectF body = area.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const double radius = 55 * scale;

    QLinearGradient fill(body.topLeft(), body.topRight());
    fill.setColorAt(0, QColor(255, 255, 255, 46));
    fill.setColorAt(0.5, QColor(255, 255, 255, 14));
    fill.setColorAt(1, QColor(255, 255, 255, 34));
    p.setPen(QPen(withAlpha(glass, 230), pen));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // Scale marks along the left side, a longer one every quarter.
    for (int i = 1; i < 20; ++i) {
        const double y = body.bottom() - body.height() * i / 20.0;
        const double length = (i % 5 == 0 ? 26 : 12) * scale;
        p.setPen(QPen(QColor(255, 255, 255, i % 5 == 0 ? 170 : 100), scale * (i % 5 == 0 ? 1.6 : 1.0)));
        p.drawLine(QPointF(body.left() + 14 * scale, y), QPointF(body.left() + 14 * scale + length, y));
    }
    // Glass highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(body.right() - 40 * scale, body.top() + 40 * scale, 12 * scale, body.height() - 80 * scale),
                      6 * scale, 6 * scale);
}

void PicturePainter::paintWater(QPainter &p, const ResourceEntry &e)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x0288D1);
    const QRectF area(QPointF(0, 0), QSizeF(e.size));
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, base.lighter(150));
    fill.setColorAt(1, base.darker(140));
    p.fillRect(area, fill);

    // Gentle waves near the top, and a few bubbles rising.
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        // The waves lie at 0.05, 0.11 and 0.17 of the height with alpha 70, 52 and 34, so they
        // fade with depth. k * 1.3 shifts them sideways against each other, and the sine runs
        // through two periods over the width.
        const double y0 = area.height() * (0.05 + 0.06 * k);
        const double amplitude = area.height() * 0.012;
        wave.moveTo(0, y0);
        for (int x = 0; x <= area.width(); x += 4)
            wave.lineTo(x, y0 + amplitude * std::sin((x / area.width()) * 6.283185 * 2 + k * 1.3));
        p.setPen(QPen(QColor(255, 255, 255, 70 - 18 * k), area.width() / 130.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    Dice dice(e.path);
    // The waves left the brush empty, so the bubbles become outlines rather than filled discs.
    p.setPen(QPen(QColor(255, 255, 255, 80), area.width() / 200.0));
    for (int i = 0; i < 14; ++i) {
        const double r = dice.real(3, 11) * area.width() / 200.0;
        p.drawEllipse(QPointF(dice.real(0.1, 0.9) * area.width(), dice.real(0.25, 0.95) * area.height()), r, r);
    }
}

void PicturePainter::paintRoom(QPainter &p, const ResourceEntry &e)
{
    // One-point perspective of a room: ceiling, floor, side walls and the back wall.
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x4E7A9A);
    const double W = e.size.width();
    const double H = e.size.height();
    // The back wall spans 0.27 to 0.73 across and 0.17 to 0.69 down. The other four surfaces are
    // built from its corners and the picture's, so changing this rectangle moves them along and
    // leaves no gaps.
    const QRectF back(W * 0.27, H * 0.17, W * 0.46, H * 0.52);

    const QPolygonF ceiling({QPointF(0, 0), QPointF(W, 0), back.topRight(), back.topLeft()});
    const QPolygonF floor({QPointF(0, H), QPointF(W, H), back.bottomRight(), back.bottomLeft()});
    const QPolygonF left({QPointF(0, 0), back.topLeft(), back.bottomLeft(), QPointF(0, H)});
    const QPolygonF right({QPointF(W, 0), back.topRight(), back.bottomRight(), QPointF(W, H)});

    p.setPen(Qt::NoPen);
    p.setBrush(base.lighter(112));
    p.drawPolygon(ceiling);
    QLinearGradient wallL(QPointF(0, 0), back.topLeft());
    wallL.setColorAt(0, base.darker(135));
    wallL.setColorAt(1, base.darker(108));
    p.setBrush(wallL);
    p.drawPolygon(left);
    QLinearGradient wallR(QPointF(W, 0), back.topRight());
    wallR.setColorAt(0, base.darker(150));
    wallR.setColorAt(1, base.darker(115));
    p.setBrush(wallR);
    p.drawPolygon(right);
    QLinearGradient wall(back.topLeft(), back.bottomLeft());
    wall.setColorAt(0, base.lighter(118));
    wall.setColorAt(1, base);
    p.setBrush(wall);
    p.drawRect(back);

    // Wooden-looking floor: warm tone and boards running to the vanishing point.
    QColor wood = QColor::fromHsl(28, 70, 70);
    QLinearGradient floorFill(QPointF(0, back.bottom()), QPointF(0, H));
    floorFill.setColorAt(0, wood.darker(105));
    floorFill.setColorAt(1, wood.darker(160));
    p.setBrush(floorFill);
    p.drawPolygon(floor);
    p.setPen(QPen(QColor(0, 0, 0, 45), 1.2));
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0;
        // The lines start evenly spread along the back wall and stand wider apart at the bottom
        // edge. For i = 6, t is 0.5 and both ends lie at W / 2; the others aim at that same column
        // and would meet about 0.61 of the way down.
        p.drawLine(QPointF(back.left() + back.width() * t, back.bottom()), QPointF(-W * 0.6 + W * 2.2 * t, H));
    }

    // A window on the left wall, a skirting line and the light of a lamp on the back wall;
    // all below the band at the top where the tiles write the room's name.
    QPolygonF window({QPointF(W * 0.06, H * 0.30), QPointF(W * 0.19, H * 0.33),
                      QPointF(W * 0.19, H * 0.58), QPointF(W * 0.06, H * 0.66)});
    QLinearGradient sky(QPointF(0, H * 0.3), QPointF(0, H * 0.66));
    sky.setColorAt(0, QColor(0xBB, 0xDE, 0xFB, 200));
    sky.setColorAt(1, QColor(0xE3, 0xF2, 0xFD, 140));
    p.setPen(QPen(base.lighter(160), 3));
    p.setBrush(sky);
    p.drawPolygon(window);
    p.drawLine(QPointF(W * 0.125, H * 0.315), QPointF(W * 0.125, H * 0.62));
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    p.drawLine(back.bottomLeft() - QPointF(0, H * 0.025), back.bottomRight() - QPointF(0, H * 0.025));
    QRadialGradient glow(QPointF(W / 2, H * 0.42), H * 0.42);
    glow.setColorAt(0, QColor(255, 244, 214, 110));
    glow.setColorAt(1, QColor(255, 244, 214, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The glow's circle reaches from the top edge to 0.84 of the height. The rectangle cuts it off
    // at 0.24, and beyond the circle the gradient stays clear.
    p.drawRect(QRectF(0, H * 0.24, W, H * 0.6));

    const double g = back.height() * 0.62;
    drawShadowedGlyph(p, e.glyph, QRectF(back.center().x() - g / 2, back.center().y() - g / 2, g, g),
                      QColor(255, 255, 255, 235));

    // Darker corners, and a dark calm band along the top where the tiles write the
    // room's name in white, keep that name readable.
    QRadialGradient vignette(QPointF(W / 2, H / 2), W * 0.62);
    // For 300 by 160 the radius is 186 and the darkening begins 102 from the centre. The corners
    // lie 170 away and get an alpha of about 89, while the icon in the middle is left as it is.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.setBrush(vignette);
    p.drawRect(QRectF(0, 0, W, H));
    // The band has to come last so that it darkens whatever the room has painted beneath the
    // caption.
    paintCaptionBand(p, W, H);
}

void PicturePainter::paintMood(QPainter &p, const ResourceEntry &e)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x7E57C2);
    const double W = e.size.width();
    const double H = e.size.height();
    QLinearGradient fill(QPointF(0, 0), QPointF(W, H));
    fill.setColorAt(0, base.lighter(130));
    fill.setColorAt(1, base.darker(230));
    p.fillRect(QRectF(0, 0, W, H), fill);

    // Out-of-focus lights.
    Dice dice(e.path);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        const double r = dice.real(0.03, 0.16) * H;
        const QPointF c(dice.real(0, 1) * W, dice.real(0, 1) * H);
        QRadialGradient spot(c, r);
        const QColor tint = (i % 3 == 0) ? QColor(255, 236, 200) : base.lighter(170);
        spot.setColorAt(0, withAlpha(tint, dice.integer(40, 90)));
        // The alpha falls gently to 25 at 0.8 of the radius and then runs out to 0, which gives a
        // disc with a soft rim.
        spot.setColorAt(0.8, withAlpha(tint, 25));
        spot.setColorAt(1, withAlpha(tint, 0));
        p.setBrush(spot);
        p.drawEllipse(c, r, r);
    }

    const QPointF c(W / 2, H * 0.46);
    QRadialGradient glow(c, H * 0.42);
    glow.setColorAt(0, withAlpha(base.lighter(175), 190));
    glow.setColorAt(1, withAlpha(base.lighter(175), 0));
    p.setBrush(glow);
    p.drawEllipse(c, H * 0.42, H * 0.42);
    const double g = H * 0.38;
    drawShadowedGlyph(p, e.glyph, QRectF(c.x() - g / 2, c.y() - g / 2, g, g), Qt::white);
}

void PicturePainter::paintMode(QPainter &p, const ResourceEntry &e)
{
    // The tile writes the mode's name on the left half; the picture speaks on the right.
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x3949AB);
    const double W = e.size.width();
    const double H = e.size.height();
    QLinearGradient fill(QPointF(0, 0), QPointF(W, 0));
    fill.setColorAt(0, base.darker(230));
    fill.setColorAt(0.55, base.darker(130));
    fill.setColorAt(1, base.lighter(110));
    p.fillRect(QRectF(0, 0, W, H), fill);

    p.setPen(QPen(QColor(255, 255, 255, 16), W / 90.0));
    // Each line rises by H over a width of H, so it runs at 45 degrees. The first starts at -H and
    // ends in the top left corner; starting at 0 would leave the upper left triangle bare.
    for (double x = -H; x < W; x += W / 14.0)
        p.drawLine(QPointF(x, H), QPointF(x + H, 0));

    // At 300 by 160 the disc spans 152 to 280, just right of the middle at 150. In a picture less
    // than about 1.82 times as wide as high it would reach into the left half.
    const QPointF c(W * 0.72, H * 0.5);
    const double r = H * 0.40;
    QRadialGradient disc(c, r);
    disc.setColorAt(0, withAlpha(base.lighter(170), 200));
    disc.setColorAt(1, withAlpha(base.lighter(130), 90));
    p.setPen(QPen(QColor(255, 255, 255, 90), H / 100.0));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    const double g = r * 1.25;
    drawShadowedGlyph(p, e.glyph, QRectF(c.x() - g / 2, c.y() - g / 2, g, g), Qt::white);
}

void PicturePainter::paintPlan(QPainter &p, const ResourceEntry &e)
{
    // A floor plan seen from above, on which the 3D view places the device icons.
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x24394A);
    const double W = e.size.width();
    const double H = e.size.height();
    Dice dice(e.path);

    QLinearGradient fill(QPointF(0, 0), QPointF(0, H));
    fill.setColorAt(0, base.lighter(115));
    fill.setColorAt(1, base.darker(125));
    p.fillRect(QRectF(0, 0, W, H), fill);
    p.setPen(QPen(QColor(255, 255, 255, 16), 1));
    const double cell = W / 32.0;
    for (double x = cell; x < W; x += cell)
        p.drawLine(QPointF(x, 0), QPointF(x, H));
    for (double y = cell; y < H; y += cell)
        p.drawLine(QPointF(0, y), QPointF(W, y));
    paintCaptionBand(p, W, H);

    // Split the outline into rooms: each cut takes the longer side of a room. The plan
    // starts below the band at the top where the 3D View tiles write the room's name.
    const QRectF outline(W * 0.06, H * 0.28, W * 0.88, H * 0.68);
    QVector<QRectF> rooms{outline};
    const int wanted = dice.integer(4, 7);
    QVector<QLineF> walls;
    // Each pass takes one room out and puts two back, so the loop ends with exactly the wanted
    // number, 4 to 7, and one wall fewer.
    while (rooms.size() < wanted) {
        int pick = 0;
        for (int i = 1; i < rooms.size(); ++i) {
            if (rooms.at(i).width() * rooms.at(i).height() > rooms.at(pick).width() * rooms.at(pick).height())
                pick = i;
        }
        const QRectF r = rooms.takeAt(pick);
        // Neither part gets less than 0.35 of the cut side. At 1000 by 600 the outline is 880 by
        // 408, so the first wall is vertical; with t = 0.5 it stands at 500 and leaves two rooms
        // of 440 by 408.
        const double t = dice.real(0.35, 0.65);
        if (r.width() >= r.height()) {
            const double x = r.left() + r.width() * t;
            rooms << QRectF(r.left(), r.top(), x - r.left(), r.height()) << QRectF(x, r.top(), r.right() - x, r.height());
            walls << QLineF(x, r.top(), x, r.bottom());
        } else {
            const double y = r.top() + r.height() * t;
            rooms << QRectF(r.left(), r.top(), r.width(), y - r.top()) << QRectF(r.left(), y, r.width(), r.bottom() - y);
            walls << QLineF(r.left(), y, r.right(), y);
        }
    }

    // Floors in slightly different tones, and a piece or two of furniture.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < rooms.size(); ++i) {
        const QRectF r = rooms.at(i);
        p.setBrush(withAlpha(base.lighter(150 + 14 * (i % 4)), 120));
        p.drawRect(r);
        const int pieces = dice.integer(1, 2);
        QVector<QRectF> placed;
        for (int k = 0; k < pieces; ++k) {
            const QSizeF size(r.width() * dice.real(0.22, 0.36), r.height() * dice.real(0.18, 0.32));
            // The upper limit takes off the piece's own share, so the piece ends by 0.88 of the
            // room. One that is 0.36 wide starts between 0.12 and 0.52, so the range cannot turn
            // round.
            const QPointF at(r.left() + dice.real(0.12, 0.88 - size.width() / r.width()) * r.width(),
                             r.top() + dice.real(0.12, 0.88 - size.height() / r.height()) * r.height());
            const QRectF piece(at, size);
            bool free = true;
            // A placed piece is widened by 8 pixels before the test, which keeps a gap. A piece
            // that fails is dropped without another try; the first has nothing to clash with, so a
            // room has at least one.
            for (const QRectF &other : placed)
                free = free && !other.adjusted(-8, -8, 8, 8).intersects(piece);
            if (!free)
                continue;
            placed.append(piece);
            p.setBrush(QColor(255, 255, 255, 34));
            const double round = qMin(size.width(), size.height()) * 0.2;
            p.drawRoundedRect(piece, round, round);
        }
    }

    const QColor wallColour(0xEC, 0xEF, 0xF1);
    const double door = H * 0.10;
    for (const QLineF &wall : walls) {
        // Every inner wall gets a door: a gap with the swing of its leaf.
        const double t = dice.real(0.2, 0.8 - door / wall.length());
        // t is the gap's start as a share of the wall. For a wall of 300 and a door of 60 it lies
        // between 0.2 and 0.6, so the gap ends by 0.8 and some wall remains on both sides.
        const QPointF a = wall.pointAt(t);
        const QPointF b = wall.pointAt(t + door / wall.length());
        p.setPen(QPen(wallColour, H * 0.012, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(wall.p1(), a);
        p.drawLine(b, wall.p2());
        p.setPen(QPen(withAlpha(wallColour, 140), H * 0.004));
        p.setBrush(Qt::NoBrush);
        const QRectF swing(a.x() - door, a.y() - door, 2 * door, 2 * door);
        const bool vertical = qFuzzyCompare(wall.x1(), wall.x2());
        // Angles count in sixteenths of a degree, counter-clockwise from three o'clock, so this
        // quarter runs from six o'clock to three. On a vertical wall b is below a and the leaf
        // points right; on a horizontal one b is to the right and the leaf points down. One arc
        // therefore joins b and the leaf's tip in both cases.
        p.drawArc(swing, -90 * 16, 90 * 16);
        p.drawLine(a, vertical ? a + QPointF(door, 0) : a + QPointF(0, door));
    }
    p.setPen(QPen(wallColour, H * 0.022, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
    // Windows on the outer walls.
    p.setPen(QPen(QColor(0x81, 0xD4, 0xFA), H * 0.012, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 5; ++i) {
        const double length = W * dice.real(0.06, 0.10);
        const double x = outline.left() + dice.real(0.05, 0.95) * (outline.width() - length);
        // Windows 0, 2 and 4 go on the bottom wall, 1 and 3 on the top. Their pen is thinner than
        // the outline's, so a pale edge stays on both sides. Nothing compares their places, so two
        // may overlap.
        const double y = i % 2 ? outline.top() : outline.bottom();
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
}

void PicturePainter::paintLogo(QPainter &p, const ResourceEntry &e)
{
    const QColor base = e.colour.isValid() ? e.colour : QColor(0x3D8BD9);
    const double W = e.size.width();
    const double H = e.size.height();
    // At a height of 100 the mark covers 7 to 93 in both directions and the caption begins at 108,
    // so the picture has to be wider than 1.08 times its height to leave room for text.
    const double side = H * 0.86;
    paintMark(p, QRectF((H - side) / 2, (H - side) / 2, side, side), base);

    QFont font = captionFont(H * 0.74, QFont::Bold);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRectF text(H * 1.08, 0, W - H * 1.08, H);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, e.caption);
}

void PicturePainter::paintMark(QPainter &p, const QRectF &box, const QColor &colour)
{
    // The maker's mark: a rounded square with a bold "Z" that turns into a bus line.
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The radius, the strokes and the offsets in both directions come from the width, so the box
    // has to be square for the mark to sit in its middle.
    const double radius = box.width() * 0.22;
    p.drawRoundedRect(box, radius, radius);

    const double s = box.width();
    QPainterPath z;
    z.moveTo(box.left() + s * 0.26, box.top() + s * 0.28);
    z.lineTo(box.left() + s * 0.74, box.top() + s * 0.28);
    z.lineTo(box.left() + s * 0.26, box.top() + s * 0.72);
    z.lineTo(box.left() + s * 0.74, box.top() + s * 0.72);
    p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot's radius of 0.075 is larger than the line's half width of 0.055, so it stands out at
    // the end of the stroke.
    p.drawEllipse(QPointF(box.left() + s * 0.74, box.top() + s * 0.72), s * 0.075, s * 0.075);
}
