/*
 * Draws one logged message as a row and lets a press either toggle its tick or open the edit
 * dialog. Painting uses cached names, so a change of record goes through setRecord(), which looks
 * them up again and repaints. Updates broadcast on the socket are taken only when they carry the
 * row's own record id.
 */
#include "frame/messageitem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "frame/messagedialogs.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"
#include "storage/messagelog.h"
#include "storage/roomrows.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

MessageItem::MessageItem(messageRecord record, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
    , m_record(record)
{
    setFixedHeight(40);
    lookUpNames();
    connect(this, &MessageItem::signalsPressed, this, &MessageItem::slotsPressed);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsUpdateMessage, this, &MessageItem::slotsUpdateMessage);
}

void MessageItem::lookUpNames()
{
    m_names = lookUpMessageNames(m_record);
    // Cleared before the early return, so that the place names of a previous record cannot linger.
    m_roomNames.clear();
    if (!m_names.defined)
        return;
    m_roomNames = roomPlaceNames(m_record.room_id);
}

void MessageItem::setRecord(messageRecord record)
{
    m_record = record;
    lookUpNames();
    update();
}

void MessageItem::slotsUpdateMessage(messageRecord _messageRecord)
{
    if (_messageRecord.id == m_record.id)
        setRecord(_messageRecord);
}

// Unlike a press, this sets the tick without emitting signalsToggled, so code that ticks rows gets
// no echo.
void MessageItem::slotsMessageChecked(bool checked)
{
    m_checked = checked;
    update();
}

void MessageItem::slotsMessageVisible(bool visible)
{
    m_selectionMode = visible;
    update();
}

void MessageItem::slotsPressed()
{
    if (m_selectionMode) {
        m_checked = !m_checked;
        update();
        emit signalsToggled(m_checked);
        return;
    }
    const auto &edit = messageDialogs().editMessage;
    if (!edit)
        return;
    messageRecord copy = m_record;
    // The row may go while the dialog runs (its message deleted, or pushed out of a full bar),
    // or be handed another message when its list is built anew: the answer stays with its id.
    const QPointer<MessageItem> self(this);
    // The pointer is tested before m_record is read, since that member is gone if the row was
    // deleted meanwhile.
    if (edit(copy) && self && m_record.id == copy.id)
        setRecord(copy);
}

void MessageItem::showEvent(QShowEvent *event)
{
    // Names may have been edited on another page meanwhile.
    lookUpNames();
    DynamicWidget::showEvent(event);
}

// At width 1280 there are 200 free pixels: the room box grows by 100 to 250, the panel moves to
// 600, and the message name gets 100 from 760 on. Type and status are placed from the right edge,
// at 859 and 1119. At 1080 or less the message name has no width.
QList<QRect> MessageItem::textBoxes(int width, int height)
{
    const int free = qMax(0, width - 1080);
    const int room = free / 2;
    return {QRect(80, 0, 250, height),
            QRect(340, 0, 150 + room, height),
            QRect(500 + room, 0, 150, height),
            QRect(660 + room, 0, qMax(0, width - 1080 - room), height),
            QRect(width - 421, 0, 250, height),
            QRect(width - 161, 0, 150, height)};
}

QString MessageItem::shownText(int box) const
{
    // The order must match textBoxes(). An index outside 0 to 5 yields an empty text and an empty
    // box.
    const QStringList texts{messageText(m_record.recv_time), m_names.roomText, m_names.panelName,
                            m_names.messageName, m_names.typeName, m_names.statusName};
    // The same font as in paintEvent(), or the shortened text would not fit its box.
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
    const int width = textBoxes(this->width(), height()).value(box).width();
    return elidedTextOrPlace(texts.value(box), box == 1 ? m_roomNames : QStringList(), metrics, width);
}

void MessageItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (m_selectionMode) {
        const QString box = m_checked ? tr(":/myImages/png/icon_checkbox2_on.png")
                                      : tr(":/myImages/png/icon_checkbox2_off.png");
        painter.drawPixmap(QRect(20, (h - 20) / 2, 20, 20), QPixmap(box));
    }

    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(messageStateColor(m_record.message_status, m_record.message_type));

    if (m_names.defined) {
        // Rows always take the embedded pictures, never a project picture.
        painter.drawPixmap(QRect(50, (h - 24) / 2, 24, 24), QPixmap(messagePicturePath(m_names.iconName, false)));
        const QList<QRect> boxes = textBoxes(w, h);
        for (int i = 0; i < boxes.size(); ++i)
            painter.drawText(boxes.at(i), Qt::AlignCenter, shownText(i));
    }

    paintBottomLine(painter, this);
}
