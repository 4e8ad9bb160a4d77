#pragma once

#include "core/schedule.h"
#include "frame/mydialog.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

struct BusReply;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class ScheduleACItem;

// The schedules one air-conditioner or floor-heating channel keeps in its
// device. A refresh reads the temperature unit, then the list page by page; an
// entry is written one at a time and the list follows the device's
// acknowledgement. PageScheduleAC and PageScheduleFloorHeat differ only in the
// texts and sub-commands of their Kind.
//
// A refresh asked for while a write is still unanswered waits for the write's
// outcome, and a write that interrupts a read reads the list again afterwards,
// so no write ends unreported and the list is whole again after it. Replies
// count only in the step that asked for them.
class PageScheduleClimate : public MyDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char *pictureTooltip;
        const char *refreshTooltip;
        const char *refreshKey;  // "%1_%2_%3_ac_schedule"
        int readCommand;
        int writeCommand;
    };

    void refresh() override;

    QList<schedule> scheduleList() const { return m_list; }
    int temperatureUnit() const { return m_temperatureUnit; }
    int maxCount() const { return m_maxCount; }
    // Every page of the list has been read since the last refresh.
    bool isListComplete() const { return m_listComplete; }
    bool isWriting() const { return m_phase == Phase::Writing; }
    QList<ScheduleACItem *> tiles() const;
    QtMaterialFlatButton *addButton() const { return m_addButton; }
    RefreshingCtrl *refreshingCtrl() const { return m_refreshingCtrl; }

public slots:
    void slotsPageEnter(QString name, QString id);
    void stopRefresh();
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void finishRefresh();
    void slotsGetStatus();
    void slotsSetStatus();
    void pushButtonAddSchedule_clicked();
    void labelRefresh_pressed();

protected:
    PageScheduleClimate(const QString &id, const QString &name, QWidget *parent, const Kind &kind);

    // Writes one edited entry to the device.
    void writeSchedule(const schedule &record);
    // Connects a tile's edits to the page's own edit slot.
    virtual void connectTile(ScheduleACItem *tile) = 0;

private:
    enum class Phase { Idle, ReadingUnit, ReadingPages, Writing };

    void handleReply(const BusReply &reply);
    void sendRead();
    void resetProgress();
    void startWrite(const schedule &record);
    // The write was acknowledged and reported, or lost.
    void writeEnded();
    void buildScheduleItems();
    int channelIndex() const { return m_channel - 1; }

    Kind m_kind;
    QString m_unitName;
    int m_subnetId = 0;
    int m_deviceId = 0;
    int m_channel = 0;
    int m_page = 0;
    int m_pageCount = 1;
    int m_maxCount = 64;
    int m_temperatureUnit = 0;
    QByteArray m_request;
    QList<schedule> m_list;
    bool m_unitKnown = false;
    bool m_finished = false;
    quint8 m_tries = 0;
    Phase m_phase = Phase::Idle;
    bool m_listComplete = false;
    bool m_refreshAfterWrite = false;
    QList<schedule> m_queuedWrites;

    QTimer m_finishTimer;
    QTimer m_readTimer;
    QTimer m_writeTimer;
    RefreshingCtrl *m_refreshingCtrl = nullptr;
    QtMaterialFlatButton *m_addButton = nullptr;
    QtMaterialLabel *m_labelRefresh = nullptr;
    QtMaterialGroupBox *m_contentBox = nullptr;
};
