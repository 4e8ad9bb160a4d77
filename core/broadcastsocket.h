#pragma once

// The one bus link and application-wide signal bus.

#include "core/messagerecord.h"
#include "core/schedule.h"
#include "core/universalswitchmessage.h"

#include <QObject>
#include <QString>

class BroadcastSocket : public QObject
{
    Q_OBJECT

public:
    explicit BroadcastSocket(QObject *parent = nullptr);

    // The application's own bus address, carried by every packet it builds.
    void setLocalAddress(quint8 subnet, quint8 device);
    quint8 localSubnet() const { return m_localSubnet; }
    quint8 localDevice() const { return m_localDevice; }

signals:
    // Every buffer the link reads; valid only while the signal is delivered.
    void dataIsComming(quint8 *recvBuff, qlonglong recvLength);
    void signalsInformation(QString info);
    void signalsStopRefresh(bool delay);
    // The shorter forms are the full form with empty texts.
    void signalsPageIdChanged(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageCurrent(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageBack(int room_id);
    void signalsPageEnter(QString prm1 = QString(), QString prm2 = QString());
    void signalsPageLeave(QString id);
    void signalsPageRemoveMoodsInformation();
    void signalsClosed();
    void signalsProjectStateChanged(QString projectName);
    void signalsNetworkConnectState(bool loginSuccess, QString msg);
    void signalsNetworkStateChanged(bool loginSuccess);
    void signalsNetworkOpen();
    void signalsLightStatus(int brightness);
    void signalsScheduleStatus(schedule _schedule);
    void signalsScheduleChanged(int schedule_no);
    void signalsACStatus(int status);
    void signalsAppendMessage(universalSwitchMessage _msg);
    // type 1: messages of room `value`, 2: of panel `value`, 3: of message definition
    // `value`, any other: the log row whose id is `value`.
    void signalsRemoveMessage(int value, int type);
    void signalsUpdateMessage(messageRecord _messageRecord);

private:
    quint8 m_localSubnet = 0;
    quint8 m_localDevice = 0;
};

extern BroadcastSocket g_broadcastSocket;
