#pragma once

#include "core/lightrecord.h"
#include "core/schedule.h"
#include "frame/dynamicwidget.h"

#include <QList>
#include <QTimer>

struct BusReply;
class ColorLabel;
class QtMaterialCheckBox;
class QtMaterialLabel;

// The schedules of one light (four numbers per channel address) on the light
// schedule page: reads them from the light's devices page by page, shows the
// entry of the page's schedule number, edits it in a LightScheduleDlg and
// writes it back. The "All" tile belongs to no light and sends nothing: its
// edited entry goes out on signalsScheduleStatus and every shown light tile
// takes it into its own entry of that number and writes it.
//
// A multi-channel light reads each channel's device in turn (one reply serves
// every channel on that device) and writes per device. Only a reply one of its
// channels takes, or an acknowledgement from one of its devices, counts as an
// answer: other lights' traffic never keeps it from giving up.
// Its timers run at PollingTile::timerPeriod().
class ScheduleLightItem : public DynamicWidget
{
    Q_OBJECT

public:
    ScheduleLightItem(LightRecord light, bool isAll, QWidget *parent = nullptr);

    // The "All" tile is done at once; any other stops what it does and reads
    // after ms (at once for 0 or less).
    void startRefreshDelayed(int ms);
    // Reading or writing is done, or ten sends went unanswered.
    bool isRefreshFinished() const;

    bool isAll() const { return m_isAll; }
    LightRecord light() const { return m_light; }
    QList<schedule> scheduleList() const { return m_list; }
    int scheduleNo() const { return m_scheduleNo; }
    // What the tile shows.
    bool isEnabledShown() const;
    QString timeText() const;
    QString repeatText() const;
    QString levelText() const;
    QColor levelColor() const;
    QString levelPicture() const { return m_levelPicture; }

private slots:
    void updateStatus();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void slotsPressed();
    void slotsGetStatus();
    void slotsSetStatus();
    void startRefresh();
    void stopRefresh();
    void slotsScheduleStatus(schedule _schedule);
    void slotsScheduleChanged(int schedule_no);

private:
    bool isMultiChannel() const { return m_light.light_type == LightTypeMultiChannel; }
    bool isColorLight() const { return m_light.light_type == LightTypeColor; }
    bool hasWhiteSlot() const;
    // The slots whose bit must be set for the light to be done.
    quint8 neededBits() const;
    bool slotFrom(int slot, const BusReply &reply) const;
    // Position in the list of a slot's record of that number; -1 when none.
    int indexOf(int slot, int number) const;
    int firstIndexOf(int number) const;
    // The slot the next read asks; -1 when none is left.
    int slotToRead() const;
    void requestPage(int slot);
    void handleReply(const BusReply &reply);
    void takeReadReply(const BusReply &reply);
    void takeWriteAck(const BusReply &reply);
    // Takes a slot's records of one reply; true when the slot has more pages.
    bool takeRecords(int slot, const QList<QByteArray> &records, int pageCount);
    void sendWrite();
    void startWrite();
    void levelsFromShownNumber();

    LightRecord m_light;
    bool m_isAll;
    QList<schedule> m_list;
    int m_scheduleNo = 0;
    quint8 m_doneMask = 0;
    bool m_finished = false;
    quint8 m_tries = 0;
    int m_nextPage[4] = {};
    int m_pageCount[4] = {};
    QTimer m_pollTimer;
    QTimer m_writeTimer;
    QTimer m_startTimer;

    QtMaterialCheckBox *m_title = nullptr;
    QtMaterialLabel *m_time = nullptr;
    QtMaterialLabel *m_repeat = nullptr;
    QtMaterialLabel *m_levelLabel = nullptr;
    ColorLabel *m_colorLabel = nullptr;
    QString m_levelPicture;
};
