/*
 * Draws a disc with a text or an icon, centred in the widget and shifted by a relative position.
 * An icon, when there is one, takes precedence in both diameter() and paintEvent(); setText()
 * drops it, whereas setIcon() leaves the text in place, so a null icon brings the text back.
 * setText() also measures the text, and diameter() builds on that measure.
 */
#include "material/qtmaterialbadge.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialbadge_p.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>

QtMaterialBadgePrivate::QtMaterialBadgePrivate(QtMaterialBadge* q)
    : q_ptr(q)
{
}

void QtMaterialBadgePrivate::init()
{
    Q_Q(QtMaterialBadge);
    padding = 10;
    useThemeColors = true;
    q->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont font(q->font());
    font.setPointSizeF(10);
    font.setStyleName(QStringLiteral("Bold"));
    // The font comes before the text, because setText() measures with the widget's current font.
    q->setFont(font);
    q->setText(QStringLiteral("+1"));
}

QtMaterialBadge::QtMaterialBadge(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
    , m_d(new QtMaterialBadgePrivate(this))
{
    m_d->init();
}

QtMaterialBadge::QtMaterialBadge(const QIcon& icon, QWidget* parent)
    : QtMaterialBadge(parent)
{
    Q_D(QtMaterialBadge);
    d->icon = icon;
    update();
}

QtMaterialBadge::QtMaterialBadge(const QString& text, QWidget* parent)
    : QtMaterialBadge(parent)
{
    setText(text);
}

QtMaterialBadge::~QtMaterialBadge() = default;

void QtMaterialBadge::setUseThemeColors(bool value)
{
    Q_D(QtMaterialBadge);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialBadge::useThemeColors() const
{
    Q_D(const QtMaterialBadge);
    return d->useThemeColors;
}

void QtMaterialBadge::setTextColor(const QColor& color)
{
    Q_D(QtMaterialBadge);
    d->textColor = color;
    // Switches both colours away from the theme; one never set is still invalid and keeps the
    // theme's.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialBadge::textColor() const
{
    Q_D(const QtMaterialBadge);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->textColor;
}

void QtMaterialBadge::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialBadge);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialBadge::backgroundColor() const
{
    Q_D(const QtMaterialBadge);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(4);
    return d->backgroundColor;
}

void QtMaterialBadge::setRelativePosition(const QPointF& pos)
{
    Q_D(QtMaterialBadge);
    d->relativePosition = pos;
    // A repaint is enough, as paintEvent() applies the offset and the widget itself stays put.
    update();
}

void QtMaterialBadge::setRelativePosition(qreal x, qreal y)
{
    setRelativePosition(QPointF(x, y));
}

QPointF QtMaterialBadge::relativePosition() const
{
    Q_D(const QtMaterialBadge);
    return d->relativePosition;
}

QSize QtMaterialBadge::sizeHint() const
{
    // Leaves 2 pixels around the disc: an icon badge, 24 across, asks for 28.
    const int s = diameter() + 4;
    return QSize(s, s);
}

void QtMaterialBadge::setIcon(const QIcon& icon)
{
    Q_D(QtMaterialBadge);
    d->icon = icon;
    update();
}

QIcon QtMaterialBadge::icon() const
{
    Q_D(const QtMaterialBadge);
    return d->icon;
}

void QtMaterialBadge::setText(const QString& text)
{
    Q_D(QtMaterialBadge);
    d->text = text;
    // An icon left in place would hide the new text.
    if (!d->icon.isNull())
        d->icon = QIcon();
    d->size = fontMetrics().size(Qt::TextShowMnemonic, text);
    update();
}

QString QtMaterialBadge::text() const
{
    Q_D(const QtMaterialBadge);
    return d->text;
}

int QtMaterialBadge::diameter() const
{
    Q_D(const QtMaterialBadge);
    if (!d->icon.isNull())
        return 24;
    // The longer side decides, so the disc stays round: a text of 18 by 16 with padding 10 gives
    // 28.
    return qMax(d->size.width(), d->size.height()) + d->padding;
}

void QtMaterialBadge::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialBadge);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves everything drawn below, so disc and content stay together. In a widget 100 wide a disc
    // of 24 starts at 38, or at 48 with an x offset of 10.
    painter.translate(d->relativePosition);

    painter.setBrush(isEnabled() ? backgroundColor() : QtMaterialStyle::instance().themeColor(12));
    painter.setPen(Qt::NoPen);

    const int s = diameter();
    const QRectF circle((width() - s) * 0.5, (height() - s) * 0.5, s, s);
    painter.drawEllipse(circle);

    if (d->icon.isNull()) {
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(circle.translated(0, -0.5), Qt::AlignCenter, d->text);
    } else {
        const QPixmap pixmap = tintedPixmap(d->icon.pixmap(16, 16), textColor());
        QRectF icon(0, 0, 16, 16);
        // A 16 pixel icon centred in a disc of 24 leaves 4 pixels on each side.
        icon.moveCenter(circle.center());
        painter.drawPixmap(icon.toRect(), pixmap);
    }
}
