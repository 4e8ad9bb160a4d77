/*
 * Draws a tab's picture, caption and current-tab mark on top of a flat button. Without an icon the
 * caption sits in the middle; with one, the picture goes above it. The tab does not select itself:
 * the tab bar handles the click and calls setActive().
 */
#include "material/qtmaterialtab.h"
#include "material/pixmaptint.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtabs.h"

#include <QPainter>

QtMaterialTab::QtMaterialTab(QtMaterialTabs* parent)
    : QtMaterialFlatButton(parent)
    , m_tabs(parent)
    , m_active(false)
    , m_hasImagePath(false)
{
    setMinimumHeight(50);
    setCornerRadius(0);
    setRole(Material::PrimaryRole);
    setType(Material::FilledButton);
    setBaseOpacity(0.25);
}

QtMaterialTab::~QtMaterialTab() = default;

void QtMaterialTab::setActive(bool state)
{
    m_active = state;
    update();
}

// A path alone shows no picture, as drawForeground() looks at it only when the button also has an
// icon.
void QtMaterialTab::setImagePath(const QString& path)
{
    m_imagePath = path;
    m_hasImagePath = true;
    update();
}

QSize QtMaterialTab::sizeHint() const
{
    if (icon().isNull())
        return QtMaterialFlatButton::sizeHint();
    // With a caption 40 px wide and icons of 48 x 48 this gives 60 x 94.
    return QSize(fontMetrics().size(Qt::TextSingleLine, text()).width() + 20, iconSize().height() + 46);
}

void QtMaterialTab::drawForeground(QPainter* painter)
{
    const int w = width();
    const int h = height();
    const QSize textSize(fontMetrics().size(Qt::TextSingleLine, text()));

    painter->setPen(foregroundColor());

    QRect textRect;
    if (icon().isNull()) {
        textRect = QRect(QPoint(qRound((w - textSize.width()) * 0.5), qRound((h - textSize.height()) * 0.5)),
                         textSize);
    } else {
        const QSize size(iconSize());
        // The picture is centred in the space above the caption. With a height of 94, a caption of
        // 16 and an icon of 48 it starts at y = 15, and the caption takes the last 16 px.
        const QRect iconRect(QPoint((w - size.width()) / 2, (h - textSize.height() - size.height()) / 2),
                             size);
        if (m_hasImagePath) {
            // The page's own picture, untinted.
            painter->drawPixmap(iconRect, QPixmap(m_imagePath));
        } else {
            const QPixmap pixmap = tintedPixmap(icon().pixmap(size, QIcon::Normal, QIcon::Off),
                                                painter->pen().color());
            if (!pixmap.isNull())
                painter->drawPixmap(iconRect, pixmap);
        }
        textRect = QRect(QPoint((w - textSize.width()) / 2, h - textSize.height()), textSize);
    }

    // This comes after the picture because the tint is taken from the painter's pen, which changes
    // here: first for the line along the bottom edge, then for the caption.
    if (m_active) {
        painter->setPen(QtMaterialStyle::instance().themeColor(4));
        painter->drawLine(0, h - 1, w - 1, h - 1);
        painter->setPen(QColor(171, 210, 101));
    }

    painter->drawText(textRect, Qt::AlignCenter, text());

    // Has to come last, since it dims what has been drawn before it.
    if (!m_active) {
        // Veil the tabs that are not current.
        painter->setOpacity(0.36);
        painter->fillRect(rect(), backgroundColor());
    }
}
