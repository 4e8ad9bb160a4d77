/*
 * Paints a disc with one of three contents: a letter, an icon or an image. Each content setter
 * stores its value, sets the type that paintEvent() branches on and clears the other two, so one
 * kind is held at a time. An image is kept twice, as the original and as a pixmap scaled to the
 * current size, which setSize() rebuilds. Colours come from the theme until one is set by hand.
 */
#include "material/qtmaterialavatar.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialavatar_p.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPainterPath>

QtMaterialAvatarPrivate::QtMaterialAvatarPrivate(QtMaterialAvatar* q)
    : q_ptr(q)
{
}

// Runs from the constructor's body because it changes the widget's font and size policy. 16 points
// go with size 40, the ratio setSize() keeps.
void QtMaterialAvatarPrivate::init()
{
    Q_Q(QtMaterialAvatar);
    size = 40;
    type = QtMaterialAvatar::LetterAvatar;
    useThemeColors = true;

    QFont font(q->font());
    font.setPointSize(16);
    q->setFont(font);
    q->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

QtMaterialAvatar::QtMaterialAvatar(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialAvatarPrivate(this))
{
    m_d->init();
}

QtMaterialAvatar::QtMaterialAvatar(const QIcon& icon, QWidget* parent)
    : QtMaterialAvatar(parent)
{
    setIcon(icon);
}

QtMaterialAvatar::QtMaterialAvatar(const QChar& letter, QWidget* parent)
    : QtMaterialAvatar(parent)
{
    setLetter(letter);
}

QtMaterialAvatar::QtMaterialAvatar(const QImage& image, QWidget* parent)
    : QtMaterialAvatar(parent)
{
    setImage(image);
}

// Defaulted here, where the private class is complete, since QScopedPointer must delete it.
QtMaterialAvatar::~QtMaterialAvatar() = default;

void QtMaterialAvatar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialAvatar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialAvatar::useThemeColors() const
{
    Q_D(const QtMaterialAvatar);
    return d->useThemeColors;
}

void QtMaterialAvatar::setTextColor(const QColor& color)
{
    Q_D(QtMaterialAvatar);
    d->textColor = color;
    // Leaves the theme for both colours; a background that was never set is invalid and still
    // falls back to the theme.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialAvatar::textColor() const
{
    Q_D(const QtMaterialAvatar);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->textColor;
}

void QtMaterialAvatar::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialAvatar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialAvatar::backgroundColor() const
{
    Q_D(const QtMaterialAvatar);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->backgroundColor;
}

QSize QtMaterialAvatar::sizeHint() const
{
    Q_D(const QtMaterialAvatar);
    // One pixel to spare on each side of the disc: size 40 gives 42 by 42.
    return QSize(d->size + 2, d->size + 2);
}

void QtMaterialAvatar::setSize(int size)
{
    Q_D(QtMaterialAvatar);
    d->size = size;
    // Scales from the original image, not from the current pixmap, so repeated resizing adds no
    // blur.
    if (!d->image.isNull())
        d->pixmap = QPixmap::fromImage(
            d->image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    QFont f(font());
    // Integer arithmetic: size 60 gives 960 / 40 = 24 points.
    f.setPointSize(size * 16 / 40);
    setFont(f);
    update();
}

int QtMaterialAvatar::size() const
{
    Q_D(const QtMaterialAvatar);
    return d->size;
}

void QtMaterialAvatar::setLetter(const QChar& letter)
{
    Q_D(QtMaterialAvatar);
    d->type = LetterAvatar;
    d->letter = letter;
    update();
    // With the image cleared, setSize() has no pixmap to rebuild.
    d->image = QImage();
    d->pixmap = QPixmap();
    d->icon = QIcon();
}

QChar QtMaterialAvatar::letter() const
{
    Q_D(const QtMaterialAvatar);
    return d->letter;
}

void QtMaterialAvatar::setImage(const QImage& image)
{
    Q_D(QtMaterialAvatar);
    // The scaling ignores the aspect ratio, so an image that is not square is stretched to fit.
    d->pixmap = QPixmap::fromImage(
        image.scaled(d->size, d->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    d->image = image;
    d->type = ImageAvatar;
    update();
    d->letter = QChar(0);
    d->icon = QIcon();
}

QImage QtMaterialAvatar::image() const
{
    Q_D(const QtMaterialAvatar);
    return d->image;
}

void QtMaterialAvatar::setIcon(const QIcon& icon)
{
    Q_D(QtMaterialAvatar);
    d->icon = icon;
    d->type = IconAvatar;
    update();
    d->letter = QChar(0);
    d->image = QImage();
    d->pixmap = QPixmap();
}

QIcon QtMaterialAvatar::icon() const
{
    Q_D(const QtMaterialAvatar);
    return d->icon;
}

int QtMaterialAvatar::type() const
{
    Q_D(const QtMaterialAvatar);
    return d->type;
}

void QtMaterialAvatar::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialAvatar);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int w = width();
    const int h = height();
    const int s = d->size;
    const QRect square((w - s) / 2, (h - s) / 2, s, s);

    // A disabled avatar is a plain disc without its content, whatever the type.
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QtMaterialStyle::instance().themeColor(12));
        painter.drawEllipse(square);
        return;
    }

    if (d->type == ImageAvatar) {
        QPainterPath path;
        path.addEllipse(w / 2 - s / 2, h / 2 - s / 2, s, s);
        // The clip cuts the square pixmap to the circle; the painter ends with the return, so it
        // needs no reset.
        painter.setClipPath(path);
        painter.drawPixmap(QRect(w / 2 - s / 2, h / 2 - s / 2, s, s), d->pixmap);
        return;
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawEllipse(square);

    if (d->type == IconAvatar) {
        // The icon takes half the disc: with size 40 in a widget 42 wide it is 20 pixels and
        // starts at (42 - 20) * 0.5 = 11.
        const int half = s / 2;
        const QPixmap pixmap = tintedPixmap(d->icon.pixmap(half, half), textColor());
        const QRect target(int((w - half) * 0.5), int((h - half) * 0.5), half, half);
        painter.drawPixmap(target, pixmap);
    } else if (!d->letter.isNull()) {
        // A null letter, as in a new avatar, does not get here and leaves just the disc.
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(rect(), Qt::AlignCenter, QString(d->letter));
    }
}
