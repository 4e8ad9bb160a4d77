/*
 * Dresses a group box in a theme font and a text colour. The private object stores a font slot, an
 * optional colour and the theme flag; applyColor() and applyFont() push the outcome into the
 * widget. Setters store first and then apply, and a style change applies both again.
 */
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialgroupbox_p.h"
#include "material/themedtext.h"
#include "material/qtmaterialstyle.h"

#include <QEvent>

QtMaterialGroupBoxPrivate::QtMaterialGroupBoxPrivate(QtMaterialGroupBox* q)
    : q_ptr(q)
{
}

QtMaterialGroupBoxPrivate::~QtMaterialGroupBoxPrivate() = default;

void QtMaterialGroupBoxPrivate::init()
{
    fontSlot = 8;
    useThemeColors = true;
    applyColor();
    applyFont();
}

void QtMaterialGroupBoxPrivate::applyColor()
{
    Q_Q(QtMaterialGroupBox);
    applyWindowTextColor(q, q->color());
}

void QtMaterialGroupBoxPrivate::applyFont()
{
    Q_Q(QtMaterialGroupBox);
    q->setFont(QtMaterialStyle::instance().themeFont(fontSlot));
}

QtMaterialGroupBox::QtMaterialGroupBox(QWidget* parent)
    : QGroupBox(parent)
    , m_d(new QtMaterialGroupBoxPrivate(this))
{
    // Has to wait until m_d is set, since init() calls back into color(), which reads through it.
    m_d->init();
}

QtMaterialGroupBox::QtMaterialGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
    , m_d(new QtMaterialGroupBoxPrivate(this))
{
    m_d->init();
}

QtMaterialGroupBox::QtMaterialGroupBox(const QString& title, int fontSlot, QWidget* parent)
    : QtMaterialGroupBox(title, parent)
{
    setFontStyle(fontSlot);
}

QtMaterialGroupBox::~QtMaterialGroupBox() = default;

void QtMaterialGroupBox::setFontStyle(int slot)
{
    Q_D(QtMaterialGroupBox);
    d->fontSlot = slot;
    d->applyFont();
}

int QtMaterialGroupBox::fontStyle() const
{
    Q_D(const QtMaterialGroupBox);
    return d->fontSlot;
}

void QtMaterialGroupBox::setColor(const QColor& color)
{
    Q_D(QtMaterialGroupBox);
    d->color = color;
    d->useThemeColors = false;
    d->applyColor();
}

QColor QtMaterialGroupBox::color() const
{
    Q_D(const QtMaterialGroupBox);
    // The flag hides a stored colour without erasing it, so turning theme colours off brings it
    // back. With none stored, the theme colour stays.
    if (d->useThemeColors || !d->color.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->color;
}

void QtMaterialGroupBox::setUseThemeColors(bool value)
{
    Q_D(QtMaterialGroupBox);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->applyColor();
    d->applyFont();
}

bool QtMaterialGroupBox::useThemeColors() const
{
    Q_D(const QtMaterialGroupBox);
    return d->useThemeColors;
}

bool QtMaterialGroupBox::event(QEvent* event)
{
    Q_D(QtMaterialGroupBox);
    // A new style may bring other theme values. This also replaces a font set directly with
    // setFont(); a colour from setColor() is kept.
    if (event->type() == QEvent::StyleChange) {
        d->applyColor();
        d->applyFont();
    }
    return QGroupBox::event(event);
}
