/*
 * Draws a fixed-size picture tile with a caption and, when pressed, broadcasts a request for its
 * target page. The page's translated name serves as caption, page id and page title alike.
 */
#include "pages/operate/homemanagericonitem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "material/qtmaterialstyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

HomeManagerIconItem::HomeManagerIconItem(PageId target, const QString &picture, int pictureSize, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
    , m_target(target)
    , m_picture(picture)
    , m_pictureSize(pictureSize)
{
    setFixedSize(128, 128);
    connect(this, &DynamicWidget::signalsPressed, this, &HomeManagerIconItem::slotsPressed);
}

void HomeManagerIconItem::slotsPressed()
{
    // Looked up at each press, so the id sent follows the current translation.
    const QString page = pageIdText(m_target);
    emit g_broadcastSocket.signalsPageIdChanged(page, page, QString(), QString());
}

void HomeManagerIconItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPixmap picture(m_picture);
    // A picture that fails to load is left out; the caption is still drawn.
    if (!picture.isNull()) {
        // The 20 pixels taken off the height keep the caption band free: a 96 pixel picture starts
        // at x 16, y 6 and ends above the caption's top at 107.
        painter.drawPixmap(QRect((width() - m_pictureSize) / 2, (height() - m_pictureSize - 20) / 2, m_pictureSize,
                                 m_pictureSize),
                           picture);
    }
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString caption = QFontMetrics(font).elidedText(pageIdText(m_target), Qt::ElideRight, width());
    painter.drawText(QRect(0, height() - 21, width(), 20), Qt::AlignCenter, caption);
}
