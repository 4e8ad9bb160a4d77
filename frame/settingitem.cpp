/*
 * Paints a menu tile and turns a press on it into a page change: the base class reports the press,
 * and the slot passes it on through the global broadcast socket.
 */
#include "frame/settingitem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPixmap>

SettingItem::SettingItem(const QString &name, const QString &iconPath, int iconWidth, int iconHeight, int width,
                         int height, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
    , m_name(name)
    , m_iconPath(iconPath)
    , m_iconWidth(iconWidth)
    , m_iconHeight(iconHeight)
{
    setFixedSize(width, height);
    connect(this, &DynamicWidget::signalsPressed, this, &SettingItem::slotsPressed);
}

void SettingItem::paintEvent(QPaintEvent *event)
{
    // Runs before the painter below is opened, so the picture and caption land on top of what the
    // base draws.
    DynamicWidget::paintEvent(event);

    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPixmap picture(m_iconPath);
    if (!picture.isNull()) {
        // Centres the picture in the height left above the caption: a 130-pixel tile with a
        // 60-pixel picture puts it at 20, and the caption starts at 99.
        painter.drawPixmap(QRect((w - m_iconWidth) / 2, (h - 1 - m_iconHeight - 29) / 2, m_iconWidth, m_iconHeight),
                           picture);
    }
    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString caption = elidedCaption(m_name, QFontMetrics(font), w);
    painter.drawText(QRect(0, h - 31, w, 20), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, caption);
}

void SettingItem::slotsPressed()
{
    // Sends the full name, not the elided caption, so the page is found even when the tile shows a
    // shortened text.
    emit g_broadcastSocket.signalsPageIdChanged(m_name, m_name, QString(), QString());
}
