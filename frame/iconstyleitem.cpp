/*
 * Draws one picture source as an icon with a caption on a clickable card. The base class detects
 * the press, and slotsPressed passes it on as a signal carrying the style.
 */
#include "frame/iconstyleitem.h"

#include "frame/dialoglook.h"
#include "material/qtmateriallabel.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

IconStyleItem::IconStyleItem(int style, QWidget *parent)
    : DynamicWidget(dialogColor(), parent)
    , m_style(style)
{
    const bool gallery = style == 1;
    auto *icon = new QtMaterialLabel;
    icon->setFixedSize(24, 24);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(gallery ? QStringLiteral(":/myImages/png/icon_image_add.png")
                                    : QStringLiteral(":/myImages/png/icon_image_default.png")));
    auto *caption = new QtMaterialLabel(gallery ? tr("Add From Gallery") : tr("Select Image"));

    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    // The style's default margins leave less than the icon's 24 pixels of the 40-pixel row.
    int left = 0, right = 0;
    grid->getContentsMargins(&left, nullptr, &right, nullptr);
    // Of the 40-pixel height, 8 above and 8 below leave exactly the icon's 24.
    grid->setContentsMargins(left, 8, right, 8);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(caption, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    setLayout(grid);

    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &IconStyleItem::slotsPressed);
}

void IconStyleItem::paintEvent(QPaintEvent *event)
{
    // The base fills the whole card, so it must run before the line is drawn. Its painter has
    // ended by then, as a widget takes only one active painter at a time.
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    paintBottomLine(painter, this);
}

void IconStyleItem::slotsPressed()
{
    emit signalsIconStyleChanged(m_style);
}
