#pragma once

#include "core/messagerecord.h"
#include "core/universalswitchmessage.h"
#include "frame/dynamicwidget.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

class QtMaterialIconButton;

// What a manager tile shows; also the `type` of its signals.
enum ManagerItemKind {
    ManagerItemAdd = 0,
    ManagerItemRoom = 1,
    ManagerItem3DView = 2,
    ManagerItemMessage = 3,
    ManagerItemLight = 4,
    ManagerItemAirConditioner = 5,
    ManagerItemFloorHeating = 6,
    ManagerItemSecuritySensor = 7,
    ManagerItemHealthSensor = 8,
    ManagerItemMood = 9,
    ManagerItemWaterManager = 10,
    ManagerItemPanel = 11,
    ManagerItemVoqPoint = 12,
};

// The picture tile of the lists and pickers: a picture chosen by kind and icon
// name with a caption, optionally a red close button. A press only reports
// (signalsEdit, then signalsIconEdit unless the first's handler deleted the
// tile); the page that built the tile acts.
// A room tile without close button also shows the room's pending messages of
// the day, one at a time, changing every 3 seconds.
class ManagerItem : public DynamicWidget
{
    Q_OBJECT

public:
    ManagerItem(ManagerItemKind kind, int id, const QString &name, const QString &iconName, bool deletable,
                const QColor &color, int width, int height, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    int id() const { return m_id; }
    QString name() const { return m_name; }
    // Names the tile's room by its region, floor and room names: name() becomes
    // "region-floor-room", and the caption is cut from the region and floor first.
    void setPlaceNames(const QStringList &names);
    QString iconName() const { return m_iconName; }
    void setIconName(const QString &iconName);
    bool isDeletable() const { return m_deletable; }
    // The caption as drawn now, and the rectangle its text takes.
    QString shownCaption() const;
    QRect captionRect() const;
    // The shown message's remark as drawn now (empty while none shows), and its box.
    QString shownMessage() const;
    QRect messageBox() const;

    // The room's pending messages as listed, and the index of the shown one (-1: none).
    const QList<messageRecord> &messages() const { return m_messages; }
    int currentMessage() const { return m_currentMessage; }
    bool showsMessages() const;
    const QTimer &pollTimer() const { return m_pollTimer; }

signals:
    void signalsEdit(int type, int id);
    void signalsIconEdit(QString iconName);
    void signalsDelete(int type, int id);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onPoll();
    void slotsPressed();
    void slotsUpdateMessage(messageRecord _messageRecord);
    void slotsAppendMessage(universalSwitchMessage msg);
    void slotsRemoveMessage(int value, int type);
    void slotsRemoveMessages(QVector<int> logIds);
    void pushButtonDelete_clicked();

private:
    QString picturePath(bool &whole) const;
    QRect pictureRect() const;
    // The box the caption is drawn in, clear of the delete mark, and its alignment.
    QRect captionBox() const;
    int captionFlags() const;
    bool coversWholeTile() const;
    void keepIndexInList();
    void pollWhileListed();
    void shownMessageChanged();

    int m_kind;
    int m_id;
    QString m_name;
    QStringList m_placeNames;
    QString m_iconName;
    bool m_deletable;
    QtMaterialIconButton *m_pushButtonDelete = nullptr;
    QList<messageRecord> m_messages;
    int m_currentMessage = -1;
    QTimer m_pollTimer;

    // The shown message's definition, looked up when the shown message changes
    // rather than on every repaint.
    bool m_shownDefined = false;
    QString m_shownRemark;
    QString m_shownIcon;
};
