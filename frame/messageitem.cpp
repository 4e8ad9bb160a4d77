#include "frame/messageitem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "frame/messagedialogs.h"
#include "material/qtmaterialstyle.h"
#include "storage/messagelog.h"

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
        return;
    }
    const auto &edit = messageDialogs().editMessage;
    if (!edit)
        return;
    messageRecord copy = m_record;
    // The row may go while the dialog runs (its message deleted, or pushed out of a full bar).
    const QPointer<MessageItem> self(this);
    if (edit(copy) && self)
        setRecord(copy);
}

void MessageItem::showEvent(QShowEvent *event)
{
    // Names may have been edited on another page meanwhile.
    lookUpNames();
    DynamicWidget::showEvent(event);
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
        const QFontMetrics metrics(font);
        const auto text = [&](int x, int boxWidth, const QString &value) {
            const int width = qMax(0, boxWidth);
            painter.drawText(QRect(x, 0, width, h), Qt::AlignCenter,
                             metrics.elidedText(value, Qt::ElideRight, width));
        };
        text(80, 250, messageText(m_record.recv_time));
        text(340, 150, m_names.roomText);
        text(500, 150, m_names.panelName);
        text(660, w - 1080, m_names.messageName);
        text(w - 421, 250, m_names.typeName);
        text(w - 161, 150, m_names.statusName);
    }

    paintBottomLine(painter, this);
}
