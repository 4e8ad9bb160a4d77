#include "tiles/common/view3ditem.h"

#include "core/broadcastsocket.h"
#include "frame/picturepaths.h"
#include "material/qtmaterialstyle.h"
#include "storage/view3drows.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconSize = 80;
constexpr int kPictureMargin = 10;

} // namespace

View3DItem::View3DItem(QWidget *parent)
    : QWidget(parent)
{
    connect(&m_finishTimer, &QTimer::timeout, this, &View3DItem::finishRefresh);
    // The stop that halts every tile ends the watch too: its tiles will not finish.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &m_finishTimer, &QTimer::stop);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(38, 52, 64));
    setPalette(palette);
    setAutoFillBackground(true);
    installEventFilter(this);
}

QRect View3DItem::iconSquare(const QPoint &topLeft)
{
    return QRect(topLeft, QSize(kIconSize, kIconSize));
}

void View3DItem::loadRoomView(int roomId)
{
    discardEntries();
    // Empty for a room without a picture row: never the last room's picture.
    m_pictureName = view3DPictureName(roomId);
    loadEntries(roomId);
    update();
}

void View3DItem::refresh()
{
    m_finished = false;
    m_finishTimer.stop();
    for (int i = 0; i < entryCount(); ++i)
        entryTile(i)->startRefreshDelayed(i * kRefreshStaggerMs);
    m_finishTimer.start(kRefreshStaggerMs);
}

void View3DItem::finishRefresh()
{
    // Hidden by a tab or page change: the watch ends without a result.
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    checkRefreshFinished();
}

void View3DItem::checkRefreshFinished()
{
    for (int i = 0; i < entryCount(); ++i) {
        if (!entryTile(i)->isRefreshFinished()) {
            m_finished = false;
            return;
        }
        copyRecord(i);
    }
    m_finishTimer.stop();
    update();
    m_finished = true;
}

bool View3DItem::eventFilter(QObject *watched, QEvent *event)
{
    // Presses a shown tile leaves unhandled reach here too, in overlay coordinates.
    if (watched == this && event->type() == QEvent::MouseButtonPress)
        pressed(static_cast<QMouseEvent *>(event)->localPos().toPoint());
    return QWidget::eventFilter(watched, event);
}

void View3DItem::pressed(const QPoint &at)
{
    bool repaint = false;
    for (int i = 0; i < entryCount(); ++i) {
        PollingTile *tile = entryTile(i);
        // What the user did in the shown tile reaches its icon now.
        if (tile->isVisible()) {
            copyRecord(i);
            repaint = true;
        }
        tile->move((width() - tile->width()) / 2, (height() - tile->height()) / 2);
        const bool hit = iconSquare(iconPosition(i)).contains(at);
        tile->setVisible(hit);
        if (hit)
            tile->raise();
    }
    if (repaint)
        update();
}

void View3DItem::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString path = view3DPicturePath(m_pictureName);
        if (!path.isEmpty()) {
            const QPixmap picture(path);
            if (!picture.isNull()) {
                painter.drawPixmap(QRect(kPictureMargin, kPictureMargin, width() - 2 * kPictureMargin,
                                         height() - 2 * kPictureMargin),
                                   picture);
            }
        }
        painter.setFont(QtMaterialStyle::instance().themeFont(12));
        for (int i = 0; i < entryCount(); ++i)
            paintEntry(painter, i, iconSquare(iconPosition(i)));
    }
    QWidget::paintEvent(event);
}

void View3DItem::paintDisc(QPainter &painter, const QRect &square, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(square);
    painter.restore();
}

void View3DItem::paintPicture(QPainter &painter, const QString &path, const QRect &rect)
{
    const QPixmap picture(path);
    if (!picture.isNull())
        painter.drawPixmap(rect, picture);
}

void View3DItem::paintLine(QPainter &painter, const QRect &square, int top, const QString &text,
                           const QColor &color)
{
    const QRect line(square.x(), square.y() + top, kIconSize, 20);
    painter.setPen(color);
    const QString shown = QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, kIconSize);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter, shown);
}
