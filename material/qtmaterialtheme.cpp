/*
 * Holds a theme's fonts and colours by slot number and offers a palette table shared by all
 * themes. The constructor fills both lists in slot order, the fonts from kFonts and the colours
 * from fixed values mixed with palette entries. The getters return references into the lists, so a
 * caller that needs the old value after a setter call has to copy it. The setters change existing
 * slots and ignore a number outside the list.
 */
#include "material/qtmaterialtheme.h"
#include "material/qtmaterialtheme_p.h"

namespace {

struct FontSpec
{
    int pointSize;
    // Uses the QFont scale on which 25 is light, 50 normal and 57 medium.
    int weight;
    // Applied as absolute spacing, so it counts pixels, and a negative value draws the letters
    // closer together.
    qreal letterSpacing;
    // True in one row, slot 10, which is shown in upper case while the string itself stays as it
    // is.
    bool capitals;
};

// The Material Design type scale, largest first.
const FontSpec kFonts[QtMaterialTheme::FontSlotCount] = {
    {96, 25, -1.5, false},
    {60, 25, -0.5, false},
    {48, 50, 0, false},
    {34, 50, 0.25, false},
    {24, 50, 0, false},
    {20, 57, 0.15, false},
    {16, 50, 0.15, false},
    {14, 57, 0.1, false},
    {16, 50, 0.5, false},
    {14, 50, 0.25, false},
    {14, 57, 1.25, true},
    {12, 50, 0.4, false},
    {10, 50, 1.5, false},
};

// The opaque entries 0..255 of the palette table: 16 hues of 14 colours
// (50, 100, 200..900, A100, A200, A400, A700), then brown, blue grey and grey
// with 10 shades each, then black and white.
const QRgb kPalette[256] = {
    // red
    0xffebee, 0xffcdd2, 0xef9a9a, 0xe57373, 0xef5350, 0xf44336, 0xe53935, 0xd32f2f, 0xc62828, 0xb71c1c,
    0xff8a80, 0xff5252, 0xff1744, 0xd50000,
    // pink
    0xfce4ec, 0xf8bbd0, 0xf48fb1, 0xf06292, 0xec407a, 0xe91e63, 0xd81b60, 0xc2185b, 0xad1457, 0x880e4f,
    0xff80ab, 0xff4081, 0xf50057, 0xc51162,
    // purple
    0xf3e5f5, 0xe1bee7, 0xce93d8, 0xba68c8, 0xab47bc, 0x9c27b0, 0x8e24aa, 0x7b1fa2, 0x6a1b9a, 0x4a148c,
    0xea80fc, 0xe040fb, 0xd500f9, 0xaa00ff,
    // deep purple
    0xede7f6, 0xd1c4e9, 0xb39ddb, 0x9575cd, 0x7e57c2, 0x673ab7, 0x5e35b1, 0x512da8, 0x4527a0, 0x311b92,
    0xb388ff, 0x7c4dff, 0x651fff, 0x6200ea,
    // indigo
    0xe8eaf6, 0xc5cae9, 0x9fa8da, 0x7986cb, 0x5c6bc0, 0x3f51b5, 0x3949ab, 0x303f9f, 0x283593, 0x1a237e,
    0x8c9eff, 0x536dfe, 0x3d5afe, 0x304ffe,
    // blue
    0xe3f2fd, 0xbbdefb, 0x90caf9, 0x64b5f6, 0x42a5f5, 0x2196f3, 0x1e88e5, 0x1976d2, 0x1565c0, 0x0d47a1,
    0x82b1ff, 0x448aff, 0x2979ff, 0x2962ff,
    // light blue
    0xe1f5fe, 0xb3e5fc, 0x81d4fa, 0x4fc3f7, 0x29b6f6, 0x03a9f4, 0x039be5, 0x0288d1, 0x0277bd, 0x01579b,
    0x80d8ff, 0x40c4ff, 0x00b0ff, 0x0091ea,
    // cyan
    0xe0f7fa, 0xb2ebf2, 0x80deea, 0x4dd0e1, 0x26c6da, 0x00bcd4, 0x00acc1, 0x0097a7, 0x00838f, 0x006064,
    0x84ffff, 0x18ffff, 0x00e5ff, 0x00b8d4,
    // teal
    0xe0f2f1, 0xb2dfdb, 0x80cbc4, 0x4db6ac, 0x26a69a, 0x009688, 0x00897b, 0x00796b, 0x00695c, 0x004d40,
    0xa7ffeb, 0x64ffda, 0x1de9b6, 0x00bfa5,
    // green
    0xe8f5e9, 0xc8e6c9, 0xa5d6a7, 0x81c784, 0x66bb6a, 0x4caf50, 0x43a047, 0x388e3c, 0x2e7d32, 0x1b5e20,
    0xb9f6ca, 0x69f0ae, 0x00e676, 0x00c853,
    // light green
    0xf1f8e9, 0xdcedc8, 0xc5e1a5, 0xaed581, 0x9ccc65, 0x8bc34a, 0x7cb342, 0x689f38, 0x558b2f, 0x33691e,
    0xccff90, 0xb2ff59, 0x76ff03, 0x64dd17,
    // lime
    0xf9fbe7, 0xf0f4c3, 0xe6ee9c, 0xdce775, 0xd4e157, 0xcddc39, 0xc0ca33, 0xafb42b, 0x9e9d24, 0x827717,
    0xf4ff81, 0xeeff41, 0xc6ff00, 0xaeea00,
    // yellow
    0xfffde7, 0xfff9c4, 0xfff59d, 0xfff176, 0xffee58, 0xffeb3b, 0xfdd835, 0xfbc02d, 0xf9a825, 0xf57f17,
    0xffff8d, 0xffff00, 0xffea00, 0xffd600,
    // amber
    0xfff8e1, 0xffecb3, 0xffe082, 0xffd54f, 0xffca28, 0xffc107, 0xffb300, 0xffa000, 0xff8f00, 0xff6f00,
    0xffe57f, 0xffd740, 0xffc400, 0xffab00,
    // orange
    0xfff3e0, 0xffe0b2, 0xffcc80, 0xffb74d, 0xffa726, 0xff9800, 0xfb8c00, 0xf57c00, 0xef6c00, 0xe65100,
    0xffd180, 0xffab40, 0xff9100, 0xff6d00,
    // deep orange
    0xfbe9e7, 0xffccbc, 0xffab91, 0xff8a65, 0xff7043, 0xff5722, 0xf4511e, 0xe64a19, 0xd84315, 0xbf360c,
    0xff9e80, 0xff6e40, 0xff3d00, 0xdd2c00,
    // brown
    0xefebe9, 0xd7ccc8, 0xbcaaa4, 0xa1887f, 0x8d6e63, 0x795548, 0x6d4c41, 0x5d4037, 0x4e342e, 0x3e2723,
    // blue grey
    0xeceff1, 0xcfd8dc, 0xb0bec5, 0x90a4ae, 0x78909c, 0x607d8b, 0x546e7a, 0x455a64, 0x37474f, 0x263238,
    // grey
    0xfafafa, 0xf5f5f5, 0xeeeeee, 0xe0e0e0, 0xbdbdbd, 0x9e9e9e, 0x757575, 0x616161, 0x424242, 0x212121,
    // black, white
    0x000000, 0xffffff,
};

QColor withAlpha(const QColor& base, qreal opacity)
{
    QColor c = base;
    c.setAlphaF(opacity);
    return c;
}

// Yields 265 entries: the 256 opaque ones, then six blacks and three whites with set opacities as
// 256 to 264.
QVector<QColor> buildPalette()
{
    QVector<QColor> table;
    table.reserve(QtMaterialTheme::PaletteSize);
    // QColor(QRgb) ignores the alpha byte, so table values written without one come out opaque.
    for (QRgb rgb : kPalette)
        table.append(QColor(rgb));
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The order fixes the index: 256 is fully transparent black, 260 black at 0.26, 261 black at
    // 0.12 and 264 white at 0.54. Callers use these numbers, so a new entry belongs at the end.
    table << withAlpha(black, 0) << withAlpha(black, 1) << withAlpha(black, 0.87)
          << withAlpha(black, 0.54) << withAlpha(black, 0.26) << withAlpha(black, 0.12)
          << withAlpha(white, 1) << withAlpha(white, 0.87) << withAlpha(white, 0.54);
    return table;
}

const QColor& invalidColor()
{
    // Static, because callers get a reference that must outlive the call.
    static const QColor invalid;
    return invalid;
}

} // namespace

QtMaterialThemePrivate::QtMaterialThemePrivate(QtMaterialTheme* q)
    : q_ptr(q)
{
}

QtMaterialTheme::QtMaterialTheme(QObject* parent)
    : QObject(parent)
    , m_d(new QtMaterialThemePrivate(this))
{
    Q_D(QtMaterialTheme);

    // The row number in kFonts becomes the font slot.
    for (const FontSpec& spec : kFonts) {
        QFont font(QStringLiteral("Roboto"), spec.pointSize, spec.weight);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spec.letterSpacing);
        if (spec.capitals)
            font.setCapitalization(QFont::AllUppercase);
        d->fonts.append(font);
    }

    // Fifteen entries make slots 0 to 14. Palette index 254 is black and 255 white; 247 is the
    // fourth grey, 224 + 20 + 3, or 0xe0e0e0.
    d->colors << QColor(0x2196f3) << QColor(0xbbdefb) << QColor(0x1976d2) << paletteColor(255)
              << QColor(0xff9800) << QColor(0xffac33) << QColor(0xb26a00) << paletteColor(254)
              << QColor(0x212121) << QColor(0xffffff) << paletteColor(255) << paletteColor(247)
              << paletteColor(260) << paletteColor(261) << paletteColor(247);
}

QtMaterialTheme::~QtMaterialTheme() = default;

const QColor& QtMaterialTheme::color(int slot) const
{
    Q_D(const QtMaterialTheme);
    // A bad slot yields an invalid colour, which a caller can detect with isValid().
    if (slot < 0 || slot >= d->colors.size())
        return invalidColor();
    return d->colors.at(slot);
}

void QtMaterialTheme::setColor(int slot, const QColor& color)
{
    Q_D(QtMaterialTheme);
    if (slot < 0 || slot >= d->colors.size())
        return;
    d->colors[slot] = color;
}

// A palette index out of range stores an invalid colour in the slot.
void QtMaterialTheme::setColor(int slot, int paletteIndex)
{
    setColor(slot, paletteColor(paletteIndex));
}

// Without this overload a Qt::GlobalColor would convert to int, and Qt::red, whose value is 7,
// would pick palette entry 7.
void QtMaterialTheme::setColor(int slot, Qt::GlobalColor color)
{
    setColor(slot, QColor(color));
}

const QFont& QtMaterialTheme::font(unsigned slot) const
{
    Q_D(const QtMaterialTheme);
    // As slot is unsigned, a negative argument arrives as a huge number, so one test covers both
    // ends. Slot 8 starts as the 16 point font with a spacing of 0.5.
    if (slot >= unsigned(FontSlotCount))
        slot = 8;
    return d->fonts.at(int(slot));
}

void QtMaterialTheme::setFont(unsigned slot, const QFont& font)
{
    Q_D(QtMaterialTheme);
    if (slot >= unsigned(FontSlotCount))
        return;
    d->fonts[int(slot)] = font;
}

// The first 224 indexes are hue * 14 + shade, both counted from 0: blue is hue 5, so its sixth
// colour, 0x2196f3, has index 5 * 14 + 5 = 75.
const QColor& QtMaterialTheme::paletteColor(int index)
{
    // A function-local static is built once, also under concurrent first use.
    static const QVector<QColor> table = buildPalette();
    if (index < 0 || index >= table.size())
        return invalidColor();
    return table.at(index);
}

// The category "action" and the name "home" give a path that ends in
// action/svg/production/ic_home_24px.svg.
QIcon QtMaterialTheme::icon(const QString& category, const QString& name)
{
    // The path is not checked: a pair without a file gives an icon without image.
    return QIcon(QStringLiteral(":/myImages/icons/qtmaterial/") + category
                 + QStringLiteral("/svg/production/ic_") + name + QStringLiteral("_24px.svg"));
}

QColor QtMaterialTheme::rgbaColor(int red, int green, int blue, qreal opacity)
{
    // A component outside 0 to 255 gives an invalid colour and is not clamped.
    if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
        return QColor();
    QColor color(red, green, blue);
    color.setAlphaF(opacity);
    return color;
}
