#pragma once

#include "core/messagerecord.h"
#include "frame/dynamicwidget.h"
#include "storage/messagenames.h"

#include <QList>
#include <QRect>
#include <QStringList>

// One logged panel message as a row 40 pixels high: check box in selection
// mode, the message's picture, receive time, room, panel, message name, type
// and status, coloured by its state. Pressed in selection mode it toggles its
// tick and tells of it; pressed outside selection mode it opens the message
// dialog on a copy of its record. It follows every acknowledgement.
class MessageItem : public DynamicWidget
{
    Q_OBJECT

public:
    explicit MessageItem(messageRecord record, QWidget *parent = nullptr);

    messageRecord record() const { return m_record; }
    bool isChecked() const { return m_checked; }
    bool isSelectionMode() const { return m_selectionMode; }
    // Replaces the record whatever its id, and repaints.
    void setRecord(messageRecord record);
    // The names the row shows, as last looked up.
    const MessageNames &names() const { return m_names; }
    // Where a row this wide draws its texts: receive time, room, panel, message
    // name, type, status. Beyond 1080 pixels the room shares the free width with
    // the message name, so a "region-floor-room" caption is not cut short.
    static QList<QRect> textBoxes(int width, int height);
    // What the row draws in its box of that index (textBoxes) at its width now.
    QString shownText(int box) const;

signals:
    // The user toggled the tick in selection mode.
    void signalsToggled(bool checked);

public slots:
    void slotsUpdateMessage(messageRecord _messageRecord);
    void slotsPressed();
    void slotsMessageChecked(bool checked);
    void slotsMessageVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void lookUpNames();

    messageRecord m_record;
    bool m_checked = false;
    bool m_selectionMode = false;
    // Looked up when the record changes or the row is shown again, not on
    // every repaint: a list of rows would ask eleven queries per row and frame.
    MessageNames m_names;
    // The room's region, floor and room names: while they make the room's caption,
    // a long caption is cut from the region first.
    QStringList m_roomNames;
};
