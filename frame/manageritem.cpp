/*
 * Draws one picture tile with its caption and, for a room tile without a close button, keeps a
 * list of that room's messages in step with the message log. The list is read once on
 * construction; after that the slots on the broadcast socket add, replace and drop entries, while
 * the poll timer moves the shown index through them. Later changes to the list or the index are
 * followed by shownMessageChanged, so the remark and icon fit the shown entry before the next
 * repaint. Painting only reads this state, through the same geometry helpers that answer the
 * public caption and message queries.
 */
#include "frame/manageritem.h"

#include "core/broadcastsocket.h"
#include "frame/dialoglook.h"
#include "frame/picturepaths.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "storage/messagelog.h"
#include "storage/messagenames.h"
#include "storage/sqlvalues.h"

#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace {

// The suffix is looked for anywhere in the name: "lamp" becomes "lamp.png", while "lamp.png" comes
// back as it is.
QString withSuffix(const QString &name, const QString &suffix)
{
    return name.contains(suffix) ? name : name + suffix;
}

} // namespace

ManagerItem::ManagerItem(ManagerItemKind kind, int id, const QString &name, const QString &iconName, bool deletable,
                         const QColor &color, int width, int height, QWidget *parent)
    : DynamicWidget(color, parent)
    , m_kind(kind)
    , m_id(id)
    , m_name(name)
    , m_iconName(iconName)
    , m_deletable(deletable)
{
    if (deletable) {
        m_pushButtonDelete =
            new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("close")));
        m_pushButtonDelete->setObjectName(QStringLiteral("delete"));
        m_pushButtonDelete->setColor(Qt::red);
        connect(m_pushButtonDelete, &QtMaterialIconButton::clicked, this, &ManagerItem::pushButtonDelete_clicked);
        // The button was created without a parent; setLayout makes the tile its parent and so its
        // owner. SetNoConstraint keeps the layout from putting size limits of its own on the tile.
        auto *grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->addWidget(m_pushButtonDelete, 0, 0, Qt::AlignRight | Qt::AlignTop);
        grid->setRowStretch(1, 1);
        setLayout(grid);
    } else if (showsMessages()) {
        // The list must be filled before pollWhileListed looks at it, or the timer would not
        // start. The index is still -1 here, so the first message shows at the first tick, 3
        // seconds on, unless one is announced sooner.
        m_messages = pendingMessagesOfDay(id, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        connect(&m_pollTimer, &QTimer::timeout, this, &ManagerItem::onPoll);
        m_pollTimer.setInterval(3000);
        pollWhileListed();
    }
    setFixedSize(width, height);

    connect(this, &ManagerItem::signalsPressed, this, &ManagerItem::slotsPressed);
    // Tiles of all kinds are connected; those that show no messages return at the top of each
    // slot.
    connect(&g_broadcastSocket, &BroadcastSocket::signalsAppendMessage, this, &ManagerItem::slotsAppendMessage);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsUpdateMessage, this, &ManagerItem::slotsUpdateMessage);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage, this, &ManagerItem::slotsRemoveMessage);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessages, this, &ManagerItem::slotsRemoveMessages);
}

// Kind, id and the deletable flag are set only by the constructor, so the answer holds for the
// tile's whole life and the timer set up there needs no second look.
bool ManagerItem::showsMessages() const
{
    return m_kind == ManagerItemRoom && !m_deletable && m_id > 0;
}

void ManagerItem::setPlaceNames(const QStringList &names)
{
    // The parts are kept beside the joined name because shownCaption needs both to shorten the
    // caption to the width of the moment.
    m_placeNames = names;
    m_name = placeCaption(names);
    update();
}

void ManagerItem::setIconName(const QString &iconName)
{
    m_iconName = iconName;
    update();
}

void ManagerItem::slotsPressed()
{
    // The edit's handler may delete the tile (a page rebuilt under the dialog it opened, or left).
    const QPointer<ManagerItem> alive(this);
    emit signalsEdit(m_kind, m_id);
    if (alive)
        emit signalsIconEdit(m_iconName);
}

void ManagerItem::pushButtonDelete_clicked()
{
    // Only asks for the deletion: the tile stays as it is until the receiver acts.
    emit signalsDelete(m_kind, m_id);
}

// Has to run after a change of the list or the index. The old values are cleared first, so an
// index out of range or a message without a definition leaves m_shownDefined false and no message
// is drawn.
void ManagerItem::shownMessageChanged()
{
    m_shownDefined = false;
    m_shownRemark.clear();
    m_shownIcon.clear();
    if (m_currentMessage < 0 || m_currentMessage >= m_messages.size())
        return;
    m_shownDefined =
        lookUpMessageDefinition(m_messages.at(m_currentMessage).message_id, m_shownRemark, m_shownIcon);
}

void ManagerItem::onPoll()
{
    // With three messages the index runs -1, 0, 1, 2, 0. An empty list puts it back to -1, which
    // lets pollWhileListed stop the timer.
    const int n = m_messages.size();
    if (n == 0)
        m_currentMessage = -1;
    else
        m_currentMessage = m_currentMessage + 1 < n ? m_currentMessage + 1 : 0;
    shownMessageChanged();
    update();
    pollWhileListed();
}

// Expects the list and the index to be up to date. A running timer is left alone, because starting
// it again would set its 3 seconds back to the beginning.
void ManagerItem::pollWhileListed()
{
    // A room without messages has nothing to turn: its tile must not wake the screen.
    const bool idle = m_messages.isEmpty() && m_currentMessage == -1;
    if (idle)
        m_pollTimer.stop();
    else if (!m_pollTimer.isActive())
        m_pollTimer.start();
}

// For use after removals. With index 2 of three entries, dropping one leaves two and the index
// goes to 0; -1 stays -1. If the list became empty, an index of 0 stays until the next tick, when
// onPoll sets -1 and stops the timer; until then the range checks keep anything from being drawn.
void ManagerItem::keepIndexInList()
{
    if (m_currentMessage >= m_messages.size())
        m_currentMessage = 0;
    shownMessageChanged();
    update();
}

void ManagerItem::slotsAppendMessage(universalSwitchMessage msg)
{
    if (!showsMessages() || msg.room_id != m_id)
        return;
    // Only status 0 belongs in the list; a message announced with another status takes its row
    // off. The announcement's log_id is matched against the id of the listed rows.
    if (msg.message_status != 0) {
        for (int i = 0; i < m_messages.size(); ++i) {
            if (m_messages.at(i).id == msg.log_id) {
                m_messages.removeAt(i);
                break;
            }
        }
        keepIndexInList();
        return;
    }
    // The announced message shows at once. A row announced again while listed
    // (a switch reported on twice) replaces its copy instead of being listed twice.
    m_currentMessage = m_messages.size() - 1;
    messageRecord record;
    if (readMessageLog(msg.log_id, record)) {
        // From here -1 means "not found yet": it ends the search at the first match, and if it is
        // still -1 afterwards the row is new and goes to the end.
        m_currentMessage = -1;
        for (int i = 0; i < m_messages.size() && m_currentMessage < 0; ++i) {
            if (m_messages.at(i).id == record.id) {
                m_messages[i] = record;
                m_currentMessage = i;
            }
        }
        if (m_currentMessage < 0) {
            m_messages.append(record);
            m_currentMessage = m_messages.size() - 1;
        }
    }
    shownMessageChanged();
    update();
    pollWhileListed();
}

void ManagerItem::slotsUpdateMessage(messageRecord _messageRecord)
{
    if (!showsMessages() || _messageRecord.room_id != m_id)
        return;
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id != _messageRecord.id)
            continue;
        // Only a row that is already listed is touched; an update for an unlisted one does not add
        // it.
        if (_messageRecord.message_status != 0)
            m_messages.removeAt(i);
        else
            m_messages[i] = _messageRecord;
        break;
    }
    keepIndexInList();
}

// The type picks the field compared with value: 1 the room, 2 the panel, 3 the message, anything
// else the log row's own id. The first three can match several rows, so the whole list is walked;
// a row id is taken as unique and the walk ends at its first match.
void ManagerItem::slotsRemoveMessage(int value, int type)
{
    if (!showsMessages())
        return;
    bool removed = false;
    // The index advances only past kept rows, since after removeAt the next row has moved into the
    // same position.
    for (int i = 0; i < m_messages.size();) {
        const messageRecord &record = m_messages.at(i);
        const int field = type == 1   ? record.room_id
                          : type == 2 ? record.panel_id
                          : type == 3 ? record.message_id
                                      : record.id;
        if (field != value) {
            ++i;
            continue;
        }
        m_messages.removeAt(i);
        removed = true;
        if (type < 1 || type > 3)
            break;
    }
    // Every tile hears of every removal: only one that lost a message of its own looks again.
    if (removed)
        keepIndexInList();
}

// The ids must be sorted in ascending order, because the binary search misses entries in an
// unsorted list. The remaining messages keep their order, and a tile that lost none is not
// repainted.
void ManagerItem::slotsRemoveMessages(QVector<int> logIds)
{
    if (!showsMessages())
        return;
    const auto gone = [&logIds](const messageRecord &record) {
        return std::binary_search(logIds.cbegin(), logIds.cend(), record.id);
    };
    const auto kept = std::remove_if(m_messages.begin(), m_messages.end(), gone);
    if (kept == m_messages.end())
        return;
    m_messages.erase(kept, m_messages.end());
    keepIndexInList();
}

QRect ManagerItem::pictureRect() const
{
    // Centred with integer division: a tile of 200 by 150 gives the corner (52, 27).
    return QRect((width() - 96) / 2, (height() - 96) / 2, 96, 96);
}

// The picture of the tile's kind; `whole` when it covers the whole tile.
QString ManagerItem::picturePath(bool &whole) const
{
    whole = false;
    const QString png = QStringLiteral(".png");
    switch (m_kind) {
    case ManagerItemRoom:
        whole = true;
        return roomPicturePath(m_iconName);
    case ManagerItemMood:
        whole = true;
        if (isProjectPicture(m_iconName))
            return projectPicturePath(m_iconName);
        return tr(":/myImages/jpg/moods/") + withSuffix(m_iconName, QStringLiteral(".jpg"));
    case ManagerItem3DView:
        whole = true;
        return view3DPicturePath(m_iconName);
    case ManagerItemMessage:
        return messagePicturePath(m_iconName, true);
    case ManagerItemLight:
        return tr(":/myImages/png/light/") + withSuffix(m_iconName, png);
    case ManagerItemAirConditioner:
        return tr(":/myImages/png/edit_room/icon-room-ac.png");
    case ManagerItemFloorHeating:
        return tr(":/myImages/png/edit_room/icon-room-floorheat.png");
    case ManagerItemSecuritySensor:
        return tr(":/myImages/png/sensor/green/") + withSuffix(m_iconName, png);
    case ManagerItemHealthSensor:
        return tr(":/myImages/png/edit_room/icon-room-health-sensor.png");
    case ManagerItemWaterManager:
        return tr(":/myImages/png/edit_room/icon-room-water.png");
    case ManagerItemPanel:
        return tr(":/myImages/png/edit_room/icon-room-panel.png");
    case ManagerItemVoqPoint:
        return tr(":/myImages/png/voq/") + withSuffix(m_iconName, png);
    // The add tile ends here with an empty path; paintEvent draws its circle and plus picture
    // itself.
    default:
        return QString();
    }
}

void ManagerItem::paintEvent(QPaintEvent *event)
{
    // The base paints first so that the picture and the texts lie on top of it.
    DynamicWidget::paintEvent(event);
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The clip rounds the corners of the pictures by 10 pixels and stays in force for the texts
    // drawn later.
    if (m_kind == ManagerItemRoom || m_kind == ManagerItemMood) {
        QPainterPath clip;
        clip.addRoundedRect(rect(), 10, 10, Qt::AbsoluteSize);
        painter.setClipPath(clip);
    }

    if (m_kind == ManagerItemAdd) {
        // The inset of 15 on each side leaves 66 of the circle's 96 pixels for the picture.
        const QRect circle = pictureRect();
        painter.setPen(dialogColor());
        painter.setBrush(dialogColor());
        painter.drawEllipse(circle);
        painter.drawPixmap(circle.adjusted(15, 15, -15, -15), QPixmap(tr(":/myImages/png/add_new_room.png")));
    } else {
        bool whole = false;
        const QString path = picturePath(whole);
        if (!path.isEmpty())
            painter.drawPixmap(whole ? rect() : pictureRect(), QPixmap(path));
    }

    // The measuring methods below use the same theme font of size 8; a different size here would
    // make their shortening and rectangles wrong.
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    if (showsMessages() && m_currentMessage >= 0 && m_currentMessage < m_messages.size() && m_shownDefined) {
        painter.drawPixmap(QRect(10, h - 31, 30, 30), QPixmap(messagePicturePath(m_shownIcon, false)));
        painter.setBrush(Qt::NoBrush);
        painter.setFont(font);
        painter.setPen(messageStateColor(0, m_messages.at(m_currentMessage).message_type));
        painter.drawText(messageBox(), Qt::AlignLeft | Qt::AlignBottom, shownMessage());
    }

    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(captionBox(), captionFlags(), shownCaption());
}

// Must name the same kinds for which picturePath sets whole, or the caption would be placed for
// the other picture size.
bool ManagerItem::coversWholeTile() const
{
    return m_kind == ManagerItemRoom || m_kind == ManagerItem3DView || m_kind == ManagerItemMood;
}

int ManagerItem::captionFlags() const
{
    return coversWholeTile() ? int(Qt::AlignLeft | Qt::AlignTop)
                             : int(Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter);
}

QRect ManagerItem::captionBox() const
{
    const int w = width();
    const int h = height();
    QRect box = coversWholeTile() ? QRect(10, 10, w - 10, h - 10) : QRect(0, h - 31, w, 30);
    if (m_pushButtonDelete) {
        // The caption's line ends short of the delete mark where the mark stands over it.
        const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
        // One letter is measured just to find the height and vertical place of the caption's line,
        // which is then widened to the whole box for the overlap test. Measuring the real caption
        // would recurse, as shownCaption asks for this box.
        const QRect line = metrics.boundingRect(box, captionFlags(), QStringLiteral("X"));
        const QRect mark = m_pushButtonDelete->geometry();
        const QRect lineAcross(box.left(), line.top(), box.width(), line.height());
        if (lineAcross.intersects(mark))
            box.setRight(mark.left() - 6);
    }
    return box;
}

// On a tile 200 wide the box runs from x = 50 to 190; the icon takes x = 10 to 40.
QRect ManagerItem::messageBox() const
{
    // Beside the message's icon, ending where the caption's box ends.
    return QRect(50, height() - 31, width() - 60, 30);
}

QString ManagerItem::shownMessage() const
{
    // These are the conditions under which paintEvent draws the message, so the answer is empty
    // just when nothing is drawn.
    if (!showsMessages() || m_currentMessage < 0 || m_currentMessage >= m_messages.size() || !m_shownDefined)
        return QString();
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
    return elidedCaption(m_shownRemark, metrics, messageBox().width());
}

QString ManagerItem::shownCaption() const
{
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
    // The width is taken anew at each call, so the caption follows the current place of the delete
    // mark.
    return elidedTextOrPlace(m_name, m_placeNames, metrics, captionBox().width());
}

QRect ManagerItem::captionRect() const
{
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(8));
    return metrics.boundingRect(captionBox(), captionFlags(), shownCaption());
}
