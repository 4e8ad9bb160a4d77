/*
 * Paints a room's picture with device icons and couples each icon to a hidden tile. loadRoomView
 * swaps the entries through the subclass hooks, refresh starts their tiles, and m_finishTimer
 * checks them until none is still running. Icons are painted from copied records, so a change in a
 * tile shows after copyRecord and a repaint. Presses come in through a filter the widget installs
 * on itself.
 */
#include "tiles/common/view3ditem.h"

#include "core/broadcastsocket.h"
#include "frame/view3dlook.h"
#include "material/pressevent.h"
#include "material/qtmaterialstyle.h"
#include "storage/view3drows.h"
#include "tiles/common/pollingtile.h"
#include "tiles/common/refreshwatcher.h"

#include <QMouseEvent>
#include <QPainter>

View3DItem::View3DItem(QWidget *parent)
    : QWidget(parent)
{
    connect(&m_finishTimer, &QTimer::timeout, this, &View3DItem::finishRefresh);
    // The stop that halts every tile ends the watch too: its tiles will not finish.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, &m_finishTimer, &QTimer::stop);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(38, 52, 64));
    setPalette(palette);
    // Without this Qt would not fill a child widget from its palette, and the dark colour would be
    // missing where the picture leaves gaps.
    setAutoFillBackground(true);
    installEventFilter(this);
}

QRect View3DItem::iconSquare(const QPoint &topLeft)
{
    return view3DIconSquare(topLeft);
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
    // Cleared before the tiles start, so a caller asking meanwhile does not see the last refresh's
    // result.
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
    // Stops at the first tile still running. With the second of three running, record 0 is copied
    // again on each check and the third is not looked at. An overlay without entries finishes on
    // its first check.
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
    if (watched == this && isPress(event))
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
        // Hidden tiles are moved too, as the overlay may have been resized since: 800 wide with a
        // 300 wide tile gives x = 250.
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
        // The inner block ends this painter before the base class handles the event.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintView3DPicture(painter, m_pictureName, size());
        painter.setFont(QtMaterialStyle::instance().themeFont(12));
        for (int i = 0; i < entryCount(); ++i)
            paintEntry(painter, i, iconSquare(iconPosition(i)));
    }
    QWidget::paintEvent(event);
}

void View3DItem::paintDisc(QPainter &painter, const QRect &square, const QColor &color)
{
    paintView3DDisc(painter, square, color);
}

void View3DItem::paintPicture(QPainter &painter, const QString &path, const QRect &rect)
{
    paintView3DImage(painter, path, rect);
}

void View3DItem::paintLine(QPainter &painter, const QRect &square, int top, const QString &text,
                           const QColor &color)
{
    paintView3DLine(painter, square, top, text, color);
}
